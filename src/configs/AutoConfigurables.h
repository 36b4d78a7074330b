// The table of auto-configurable classes: what discovery instantiates, binds and fills.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/TypeName.h"
#include "src/configs/ConfigClass.h"
#include "src/configs/ConfigPropertyAttribute.h"

namespace Vorn::Configs {

// One class marked AutoConfigurableAttribute, with the package (library) that declares it.
struct AutoConfigurableRegistration {
    std::string package;
    std::string type;
    AutoConfigurableAttribute mark;
    std::function<std::shared_ptr<Configurable>()> create;
    // Binds the instance as a ready instance under its own class and its interfaces.
    std::function<void(Eng::Container&, const std::shared_ptr<Configurable>&)> bind;
    // Gives the instance its collaborators (its Inject member, if it has one).
    std::function<void(Eng::Container&, Configurable&)> inject;
};

// The entry of configuration class T, bound as T and as each of `Interfaces`.
template <class T, class... Interfaces>
AutoConfigurableRegistration AutoConfigurable(std::string package) {
    static_assert(std::is_base_of_v<Configurable, T> && std::is_default_constructible_v<T>,
                  "an auto-configurable class is a Configurable with an argument-less constructor");
    static_assert((std::is_base_of_v<Interfaces, T> && ...), "T must implement every interface it is bound as");
    AutoConfigurableRegistration entry;
    entry.package = std::move(package);
    entry.type = Eng::TypeName<T>();
    entry.create = [] { return std::static_pointer_cast<Configurable>(std::make_shared<T>()); };
    entry.bind = [](Eng::Container& container, const std::shared_ptr<Configurable>& object) {
        container.Bind<T, Interfaces...>().template FromInstance<T>(std::static_pointer_cast<T>(object));
    };
    entry.inject = [](Eng::Container& container, Configurable& object) { container.Inject(static_cast<T&>(object)); };
    return entry;
}

// Process-wide. The program sets its table once, before the application container is built
// (next to the module roster); tests set their own.
class AutoConfigurables {
public:
    static void SetTable(std::vector<AutoConfigurableRegistration> table);
    static std::vector<AutoConfigurableRegistration> Table();
};

}  // namespace Vorn::Configs
