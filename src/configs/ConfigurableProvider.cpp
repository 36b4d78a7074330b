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
    for (const auto& listed : configurables_) {
        if (typeid(*listed) == typeid(*obj)) return;
    }
    configurables_.push_back(std::move(obj));
}

}  // namespace Vorn::Configs
