// The save module "Vorn.Saves": its bindings, its start step and its self-check.
#pragma once

#include <memory>

#include "src/core/app/ModuleInstaller.h"
#include "src/debug/DebugOptions.h"
#include "src/saves/SaveContext.h"

namespace Vorn::Saves {

// The start step: adds the "Enable saves" switch to the debug panel's switches (which take
// no options in the Release flavour). The switch blocks saving with the Debug context while
// off; its remembered value applies as soon as it is added.
class SavesModuleInitializer : public Vorn::Core::IModuleInitializer {
public:
    static constexpr const char* EnableSavesOptionName = "Enable saves";

    // The switches are optional: without the debug panel's module there is nothing to add to.
    void Inject(Eng::Injector& injector) override;
    void Prepare() override;

    // The switch over `context`, which must outlive it.
    static std::shared_ptr<Vorn::Debug::ToggleOption> MakeEnableSavesOption(std::shared_ptr<ISaveContext> context);

private:
    std::shared_ptr<Vorn::Debug::ToggleOptions> toggleOptions_;
    std::shared_ptr<ISaveContext> saveContext_;
};

// Priority Simple (100), any build type.
class SavesInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.Saves"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;
    // The serialization version asset's checks, then the save key material's.
    std::vector<Vorn::Core::ModuleVerificationResult> FindModuleErrors() override;

private:
    SavesModuleInitializer initializer_;
};

}  // namespace Vorn::Saves
