// Makes the filler a property's declaration asks for.
#include "src/configs/ConfigPropertyFillerFactory.h"

#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {

// Chooses a filler by the dynamic type of the property's declaration and equips it with the
// factory's shared applier and parser. A missing declaration is told apart from an unsupported
// kind by its own message.
std::unique_ptr<ConfigPropertyFiller> ConfigPropertyFillerFactory::CreateFillerFor(
    const ConfigPropertyInfo& propertyInfo) {
    const ConfigPropertyAttribute* declaration = propertyInfo.Declaration();
    if (declaration == nullptr) {
        throw ArgumentError(propertyInfo.ToString() + " property doesn't have attribute ConfigProperty");
    }
    // The cast also accepts classes derived from the JSON kind.
    if (dynamic_cast<const ConfigJsonPropertyAttribute*>(declaration) != nullptr) {
        return Create(std::make_unique<JsonConfigPropertyFiller>());
    }
    throw ArgumentError("Property info is of unknown type");
}

std::unique_ptr<ConfigPropertyFiller> ConfigPropertyFillerFactory::Create(
    std::unique_ptr<ConfigPropertyFiller> configPropertyFiller) {
    // Fill throws when the applier is missing and parsing throws when the parser is, so both are
    // set before the filler is handed out. The argument must not be null.
    configPropertyFiller->SetConfigApplier(configApplier_);
    configPropertyFiller->SetParser(parser_);
    return configPropertyFiller;
}

}  // namespace Vorn::Configs
