// The base of every module installer: its own installer, verifier and default answers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Installer.h"
#include "engine/di/SignalBus.h"
#include "src/core/app/IModuleInstaller.h"
#include "src/core/app/Priority.h"
#include "src/core/flow/BindSignalToCommand.h"

namespace Vorn::Core {

// A module: derive, give `Name`, write the bind step (InstallBindings, using container(),
// DeclareSignal and BindSignalToCommand), and override what differs from the defaults: no
// start step, the module itself as installer and verifier, any build type, priority Simple.
// A module installer has a parameterless constructor; it is listed in the module roster.
class ModuleInstaller : public IModuleInstaller, public Eng::Installer, public IModuleVerifier {
public:
    Eng::Installer* ContextInstaller() override { return this; }
    IModuleVerifier* Verifier() override { return this; }
    IModuleInitializer* ModuleInitializer() override { return nullptr; }
    BuildType SupportedBuildType() const override { return BuildType::Any; }
    std::int32_t Priority() const override { return Vorn::Core::Priority::Simple; }

    // Gathers the error texts of every failed result of FindModuleErrors, in order.
    ModuleVerificationResult Verify() override;
    // One result per problem found; the default finds none.
    virtual std::vector<ModuleVerificationResult> FindModuleErrors();

protected:
    // Declares S on the container's signal bus.
    template <class S>
    void DeclareSignal() {
        container().Resolve<Eng::SignalBus>()->DeclareSignal<S>();
    }
    template <class S>
    SignalCommandBinder<S> BindSignalToCommand(Eng::BindingId id = {}) {
        return Vorn::Core::BindSignalToCommand<S>(container(), std::move(id));
    }
};

// The start step of a module that has one but needs it to do nothing.
class EmptyModuleInitializer : public IModuleInitializer {
public:
    void Prepare() override {}
};

}  // namespace Vorn::Core
