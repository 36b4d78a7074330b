// The project-wide installer: the signal bus, then discovery, verification and installation
// of the modules.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "src/core/app/BuildType.h"
#include "src/core/app/IModuleInstaller.h"

namespace Vorn::Core {

// One entry of the module roster: a module installer type marked for automatic installation
// and the package (library) that declares it.
struct ModuleRegistration {
    std::string package;
    std::string type;
    std::function<std::shared_ptr<IModuleInstaller>()> create;
};

template <class T>
ModuleRegistration AutoInstalledModule(std::string package) {
    static_assert(std::is_base_of_v<IModuleInstaller, T> && std::is_default_constructible_v<T>,
                  "an auto-installed module is a module installer with a parameterless constructor");
    return {std::move(package), Eng::TypeName<T>(), [] { return std::make_shared<T>(); }};
}

// A module that takes part of its composition from the program (the start sequence, the
// steps other modules add to its flows): `arguments` go to its constructor each time the
// roster makes it. Made without them, the module still installs, without those steps.
template <class T, class... Arguments>
ModuleRegistration AutoInstalledModule(std::string package, Arguments... arguments) {
    static_assert(std::is_base_of_v<IModuleInstaller, T> && std::is_default_constructible_v<T>,
                  "an auto-installed module is a module installer with a parameterless constructor");
    static_assert(std::is_constructible_v<T, const Arguments&...>, "the module takes these arguments");
    return {std::move(package), Eng::TypeName<T>(),
            [arguments...] { return std::make_shared<T>(arguments...); }};
}

// Run once per run, when the application-wide container is built, before any scene's
// objects are injected. Main thread.
class AppContext {
public:
    // `roster` in the program's package order, then each package's declaration order.
    explicit AppContext(std::vector<ModuleRegistration> roster, BuildType buildType = CurrentBuildType());

    // Registers the signal bus, then FindModules, VerifyModules and InstallModules.
    void Install(Eng::Container& container) const;

    // The active modules, ordered by priority (ties keep roster order); logs their names.
    std::vector<std::shared_ptr<IModuleInstaller>> FindModules() const;
    // Logs every error text the modules' self-checks report; never stops anything.
    static void VerifyModules(const std::vector<std::shared_ptr<IModuleInstaller>>& modules);
    // Binds the ContextInstallersHolder, then runs each module's bind step. A failing module
    // is logged and leaves no bindings behind; the next module is installed all the same.
    static void InstallModules(Eng::Container& container, const std::vector<std::shared_ptr<IModuleInstaller>>& modules);

    // True for the packages whose modules are looked at: the framework's and the game's.
    static bool IsOwnPackage(const std::string& package);

private:
    std::vector<ModuleRegistration> roster_;
    BuildType buildType_;
};

}  // namespace Vorn::Core
