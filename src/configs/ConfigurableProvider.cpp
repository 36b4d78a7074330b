// The list of configuration objects to fill.
#include "src/configs/ConfigurableProvider.h"

#include <typeinfo>

#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {

std::vector<std::shared_ptr<Configurable>> ConfigurableProvider::Configurables() const {
    return configurables_;
}

void ConfigurableProvider::AddObjectToConfigure(std::shared_ptr<Configurable> obj) {
    if (obj == nullptr) throw ArgumentNullError("obj");
    const auto& added = *obj;
    for (const auto& listed : configurables_) {
        const auto& existing = *listed;
        if (typeid(existing) == typeid(added)) return;
    }
    configurables_.push_back(std::move(obj));
}

}  // namespace Vorn::Configs
