// The debug panel module's bindings and built-in options.
#include "src/debug/DebugPanelInstaller.h"

#include "engine/core/Time.h"
#include "src/debug/DebugButton.h"
#include "src/debug/DebugPanel.h"
#include "src/debug/DebugTabSettings.h"

namespace Vorn::Debug {

// Binds the module's services as single instances and, at the start step, connects the built-in
// options to them. Inject has to run before Prepare, which uses the resolved lists and controllers
// directly. A changed option then reaches its target through its callback: the time scale goes
// straight to the engine, while panel alpha and button visibility go to controllers that pass the
// value to whichever view is registered.
void DebugPanelInstaller::InstallBindings() {
    Eng::Container& c = container();
    c.Bind<RuntimeOptions>().AsSingle();
    c.Bind<ToggleOptions>().AsSingle();
    c.Bind<DebugPanelAlphaController>().AsSingle();
    c.Bind<DebugButtonVisibilityController>().AsSingle();
    c.BindInterfacesAndSelfTo<DebugTabSettings>().AsSingle();
}

void DebugPanelModuleInitializer::Inject(Eng::Injector& injector) {
    runtimeOptions_ = injector.Resolve<RuntimeOptions>();
    toggleOptions_ = injector.Resolve<ToggleOptions>();
    alphaController_ = injector.Resolve<DebugPanelAlphaController>();
    visibilityController_ = injector.Resolve<DebugButtonVisibilityController>();
}

void DebugPanelModuleInitializer::Prepare() {
    auto timeScale = std::make_shared<RuntimeOption>();
    timeScale->Name = TimeScaleOption;
    timeScale->Min = 0.0f;
    timeScale->Max = 3.0f;
    timeScale->Default = 1.0f;
    timeScale->OnValueChanged = [](float value) { Eng::Time::SetTimeScale(value); };

    auto panelAlpha = std::make_shared<RuntimeOption>();
    panelAlpha->Name = PanelAlphaOption;
    // The option clamps to this range, so a request for 0 gives 0.01 and the panel's alpha never
    // reaches zero through it.
    panelAlpha->Min = 0.01f;
    panelAlpha->Max = 1.0f;
    panelAlpha->Default = 1.0f;
    // NOTE: weak, so that the options, which live as long as the container, keep no cycle.
    std::weak_ptr<DebugPanelAlphaController> alpha = alphaController_;
    panelAlpha->OnValueChanged = [alpha](float value) {
        if (auto controller = alpha.lock()) controller->SetNewAlpha(value);
    };

    auto buttonVisible = std::make_shared<ToggleOption>();
    buttonVisible->Name = ButtonVisibilityOption;
    buttonVisible->Default = true;
    std::weak_ptr<DebugButtonVisibilityController> visibility = visibilityController_;
    buttonVisible->OnValueChanged = [visibility](bool visible) {
        if (auto controller = visibility.lock()) controller->SetNewAlpha(visible);
    };

    // Added only when name, range, default and callback are all set, because adding applies the
    // remembered value at once: it reads the preference by name, clamps it and calls the callback.
    runtimeOptions_->AddOption(timeScale);
    runtimeOptions_->AddOption(panelAlpha);
    toggleOptions_->AddOption(buttonVisible);
}

}  // namespace Vorn::Debug
