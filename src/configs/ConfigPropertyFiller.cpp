// Fillers of one configuration property: the abstract filler and the JSON one.
#include "src/configs/ConfigPropertyFiller.h"

#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {

// Fills one property by handing the applier a callback that parses a text and sets it on the
// object. Null arguments and refused property types throw directly, while whatever fails after
// that is wrapped in a ConfigError with the cause nested. The applier and the parser must be set
// before the call.
void ConfigPropertyFiller::Fill(Configurable* obj, const ConfigPropertyInfo* propertyInfo,
                                const std::string& propertykey, bool useMultiConfig) {
    if (obj == nullptr) throw ArgumentNullError("obj");
    if (propertyInfo == nullptr) throw ArgumentNullError("propertyInfo");
    ThrowIfTypeOfPropertyIsNotCorrect(*propertyInfo);
    // The parser is looked up when a text arrives, so a missing parser or setter fails inside the
    // try below and is wrapped too.
    auto assign = [this, obj, propertyInfo](const std::string& text) {
        GetParserMethodForTypeOf(propertyInfo)(*obj, text);
    };
    try {
        if (configApplier_ == nullptr) {
            throw NullReferenceError("ConfigApplier is null. Property filler wasn't initialized properly");
        }
        configApplier_->ApplyConfigOf(propertykey, assign, useMultiConfig);
    } catch (const KeyNotFoundError&) {
        // This handler has to come first, since KeyNotFoundError is also a std::exception and the
        // general one would catch it.
        std::throw_with_nested(ConfigError("No such key in ConfigFetcher: " + propertykey +
                                           ". The property will be unassigned."));
    } catch (const std::exception&) {
        std::throw_with_nested(ConfigError("Failed to fill property with key \"" + propertykey +
                                           "\". The property will be unassigned."));
    }
}

ConfigPropertyFiller::ParseMethod ConfigPropertyFiller::GetParserMethodForTypeOf(
    const ConfigPropertyInfo* propertyInfo) {
    if (parser_ == nullptr) {
        throw NullReferenceError("Parser is null. Property filler wasn't initialized properly");
    }
    if (propertyInfo == nullptr) throw ArgumentNullError("propertyInfo");
    if (!propertyInfo->ParseAndSetter()) throw ConfigError("No Parser.ParseJson() method found");
    // The parser and the setter are captured by copy, so the returned function stays usable after
    // the filler is gone.
    std::shared_ptr<const IConfigParser> parser = parser_;
    const ConfigPropertyInfo::ParseAndSet& parseAndSet = propertyInfo->ParseAndSetter();
    return [parser, parseAndSet](Configurable& obj, const std::string& text) {
        parseAndSet(*parser, obj, text);
    };
}

}  // namespace Vorn::Configs
