// The small button that opens the debug panel.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "src/debug/DebugPanel.h"
#include "src/debug/DebugViewParameter.h"

namespace Vorn::Debug {

// On a button under a canvas, with a canvas group on its own object. In the Release flavour it
// removes its own object as soon as it is created, so the panel is never reachable. Otherwise
// it registers with DebugButtonVisibilityController when it starts, and a click of its button
// (ShowDebugPanel) opens the panel: the template "Debug Panel" made through
// the container under the enclosing canvas (found once), as the canvas's last child so that it
// is drawn on top. While that panel exists, clicks do nothing. Main thread.
class DebugButton : public Eng::Component, public Eng::IInjectable, public DebugViewParameter<bool> {
public:
    static constexpr const char* PanelTemplate = "Debug Panel";

    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Transparency 1 when visible, else 0 (the button still takes clicks).
    void ApplyValue(bool visible) override;
    void ShowDebugPanel();

    // The panel made by the last click, or null once it was closed.
    DebugPanel* panel() const;

private:
    Eng::ContainerRef container_;
    std::shared_ptr<DebugButtonVisibilityController> visibility_;
    Eng::Ref<Eng::CanvasGroup> canvasGroup_;
    Eng::Ref<Eng::Button> button_;
    Eng::ListenerId click_;
    Eng::Ref<Eng::Canvas> canvas_;
    // The panel's object, while it exists.
    Eng::Ref<Eng::GameObject> panel_;
    bool removed_ = false;
};

}  // namespace Vorn::Debug
