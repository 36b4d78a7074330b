// Opening the debug panel.
#include "src/debug/DebugButton.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/di/Instantiation.h"

namespace Vorn::Debug {

// Ties a button's click to a single debug panel made through the container. Inject supplies the
// container and the visibility controller, Awake hooks up the click, and Start hands this button
// to the controller. ShowDebugPanel ignores clicks while its panel is alive, and OnDestroy takes
// the listener off again.
void DebugButton::Inject(Eng::Injector& injector) {
    container_ = Eng::ContainerRef(injector.container());
    visibility_ = injector.Resolve<DebugButtonVisibilityController>();
}

void DebugButton::Awake() {
    if (!Eng::Application::IsDebugFlavour()) {
        // Start and ShowDebugPanel test this flag, so they do nothing should they still be called
        // on the object being removed.
        removed_ = true;
        Eng::Destroy(gameObject());
        return;
    }
    canvasGroup_ = GetComponent<Eng::CanvasGroup>();
    button_ = GetComponent<Eng::Button>();
    if (Eng::Button* b = button_.Get()) {
        // The listener holds a checked reference, so a click that arrives after this component is
        // gone does nothing.
        Eng::Ref<DebugButton> self(this);
        click_ = b->onClick().AddListener([self] {
            if (DebugButton* button = self.Get()) button->ShowDebugPanel();
        });
    }
}

void DebugButton::Start() {
    if (removed_) return;
    if (visibility_) visibility_->SetInstance(this);
}

void DebugButton::OnDestroy() {
    // The button may be gone before this component, and in the removed case no listener was ever
    // added.
    if (Eng::Button* b = button_.Get(); b && click_) b->onClick().RemoveListener(click_);
}

void DebugButton::ApplyValue(bool visible) {
    if (Eng::CanvasGroup* group = canvasGroup_.Get()) group->SetAlpha(visible ? 1.0f : 0.0f);
}

void DebugButton::ShowDebugPanel() {
    if (removed_ || panel_.IsAlive()) return;
    // NOTE: looked up on each opening: a lookup by path is cheap, and a kept pointer would
    // dangle if the template were registered again.
    const Eng::Template* panelTemplate = Eng::Templates::Find(PanelTemplate);
    if (!panelTemplate) {
        Eng::Log::Error(std::string("<color=red>No debug panel template \"") + PanelTemplate + "\"</color>");
        return;
    }
    if (!canvas_.IsAlive()) canvas_ = gameObject().GetComponentInParent<Eng::Canvas>();
    Eng::Canvas* canvas = canvas_.Get();
    Eng::Container* container = container_.Get();
    if (!canvas || !container) return;
    // A failure while making the panel ends in the log; panel_ is then not set, so the next click
    // tries again.
    try {
        Eng::GameObject& made = Eng::InstantiateInjected(*container, *panelTemplate, &canvas->transform());
        made.transform().SetAsLastSibling();
        panel_ = &made;
    } catch (const std::exception& error) {
        Eng::Log::Error("<color=red>The debug panel can not be opened</color>");
        Eng::Log::Exception(error);
    }
}

DebugPanel* DebugButton::panel() const {
    Eng::GameObject* made = panel_.Get();
    // A reference can still yield an object already marked destroyed, so that mark is checked as
    // well.
    return made && !made->destroyed() ? made->GetComponent<DebugPanel>() : nullptr;
}

}  // namespace Vorn::Debug
