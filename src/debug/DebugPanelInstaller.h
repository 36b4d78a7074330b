// The debug panel module "Vorn.DebugPanel": the option lists, the view controllers, the tab
// settings and the built-in options.
#pragma once

#include <memory>

#include "src/core/app/ModuleInstaller.h"
#include "src/debug/DebugOptions.h"
#include "src/debug/DebugViewParameter.h"

namespace Vorn::Debug {

// The start step: creates the built-in options and adds them, each applying its remembered
// value at once (nothing is added in the Release flavour):
//   "Time Scale" (0 to 3, default 1): the engine's time scale;
//   "Panel alpha" (0.01 to 1, default 1): the panel's alpha through DebugPanelAlphaController;
//   "Visible debug button" (on by default): the button's visibility through
//   DebugButtonVisibilityController.
class DebugPanelModuleInitializer : public Vorn::Core::IModuleInitializer {
public:
    static constexpr const char* TimeScaleOption = "Time Scale";
    static constexpr const char* PanelAlphaOption = "Panel alpha";
    static constexpr const char* ButtonVisibilityOption = "Visible debug button";

    void Inject(Eng::Injector& injector) override;
    void Prepare() override;

private:
    std::shared_ptr<RuntimeOptions> runtimeOptions_;
    std::shared_ptr<ToggleOptions> toggleOptions_;
    std::shared_ptr<DebugPanelAlphaController> alphaController_;
    std::shared_ptr<DebugButtonVisibilityController> visibilityController_;
};

// Priority Simple (100), any build type: the Release flavour installs it too, so that its
// services resolve everywhere, while the button removes itself and the lists take no options.
// Binds as one instance each: RuntimeOptions, ToggleOptions, DebugPanelAlphaController,
// DebugButtonVisibilityController, and DebugTabSettings as itself and initializable (the
// container's start loads "Settings/DebugTabSettingsData").
class DebugPanelInstaller : public Vorn::Core::ModuleInstaller {
public:
    std::string Name() const override { return "Vorn.DebugPanel"; }
    Vorn::Core::IModuleInitializer* ModuleInitializer() override { return &initializer_; }
    void InstallBindings() override;

private:
    DebugPanelModuleInitializer initializer_;
};

}  // namespace Vorn::Debug
