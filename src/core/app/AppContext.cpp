// Discovering, ordering, checking and installing the modules of the application.
#include "src/core/app/AppContext.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/di/SignalBus.h"
#include "src/core/app/ContextInstallersHolder.h"

namespace Vorn::Core {

// Turns a roster of module factories into installed container bindings. Install binds the signal
// bus, then passes one module list through finding, checking and installing, so the order fixed by
// FindModules is also the order of the other two steps. Errors derived from std::exception are
// caught per module and logged, so one bad module does not keep the rest from running.
AppContext::AppContext(std::vector<ModuleRegistration> roster, BuildType buildType)
    : roster_(std::move(roster)), buildType_(buildType) {}

// The names are searched for anywhere in the package name, not just at its start, and the match is
// case-sensitive.
bool AppContext::IsOwnPackage(const std::string& package) {
    return package.find("Vorn") != std::string::npos || package.find("Halvren") != std::string::npos ||
           package.find("Game.") != std::string::npos;
}

void AppContext::Install(Eng::Container& container) const {
    // Bound before any module is installed, because ModuleInstaller::DeclareSignal resolves the
    // bus from the container.
    container.Bind<Eng::SignalBus>().FromInstance(std::make_shared<Eng::SignalBus>());
    auto modules = FindModules();
    VerifyModules(modules);
    InstallModules(container, modules);
}

std::vector<std::shared_ptr<IModuleInstaller>> AppContext::FindModules() const {
    std::vector<std::shared_ptr<IModuleInstaller>> modules;
    for (const auto& entry : roster_) {
        // Checked before the factory runs, so no module of a foreign package is constructed.
        if (!IsOwnPackage(entry.package)) continue;
        std::shared_ptr<IModuleInstaller> module;
        try {
            module = entry.create();
        } catch (const std::exception& error) {
            Eng::Log::Error("Error creating the module " + entry.type + ": " + Eng::DescribeException(error));
            continue;
        }
        // A factory that returns null is passed over without a log entry. A module for Any (3)
        // shares bit 2 with a Release build (2) and stays; one for Debug (1) does not.
        if (module && SharesBit(module->SupportedBuildType(), buildType_)) modules.push_back(std::move(module));
    }
    // Smaller priority numbers come first; the stable sort keeps roster order among equals.
    std::stable_sort(modules.begin(), modules.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    std::string names;
    for (const auto& module : modules) names += (names.empty() ? "" : ", ") + module->Name();
    Eng::Log::Info("<color=green>Active modules ordered by priority: " + names + "</color>");
    return modules;
}

void AppContext::VerifyModules(const std::vector<std::shared_ptr<IModuleInstaller>>& modules) {
    std::vector<std::string> errors;
    for (const auto& module : modules) {
        IModuleVerifier* verifier = module->Verifier();
        if (!verifier) continue;
        try {
            ModuleVerificationResult result = verifier->Verify();
            // A failed result without an error list adds nothing to the log.
            if (!result.Verified && result.Errors)
                errors.insert(errors.end(), result.Errors->begin(), result.Errors->end());
        } catch (const std::exception& error) {
            // A check that breaks is itself a finding, not a reason to stop.
            errors.push_back(module->Name() + " could not be checked: " + Eng::DescribeException(error));
        }
    }
    if (errors.empty()) return;
    Eng::Log::Error("<color=red>Some modules wasn't set up correctly, fix following errors:</color>");
    for (const auto& text : errors) Eng::Log::Info("<color=red>" + text + "</color>");
}

void AppContext::InstallModules(Eng::Container& container,
                                const std::vector<std::shared_ptr<IModuleInstaller>>& modules) {
    // Bound ahead of the first mark, so undoing a failed module leaves the holder in place. It
    // holds all the modules found, including those whose installation fails later.
    container.Bind<ContextInstallersHolder>().FromInstance(std::make_shared<ContextInstallersHolder>(modules));
    for (const auto& module : modules) {
        // Taken anew for each module, so a rollback removes only what was bound since this module
        // began.
        std::size_t mark = container.BindingMark();
        try {
            Eng::Installer* installer = module->ContextInstaller();
            // Thrown inside the try block so that a missing installer takes the same path as a
            // failing one: rollback, log, next module.
            if (!installer)
                throw std::runtime_error("Context installer in " + module->Name() + " is null, not installing");
            // Injection precedes the bind step, so the installer has its dependencies when
            // InstallBindings runs.
            container.Inject(*installer);
            installer->InstallBindings();
        } catch (const std::exception& error) {
            container.RemoveBindingsSince(mark);
            Eng::Log::Error("Error installing " + module->Name() + " module. Exception details:\r\n" +
                            Eng::DescribeException(error));
        }
    }
}

}  // namespace Vorn::Core
