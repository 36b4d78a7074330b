// Background clicks.
#include "src/ui/UiBackground.h"

#include "engine/core/GameObject.h"

namespace Vorn::Ui {

void UiBackground::Awake() {
    if (!image.IsAlive()) {
        Eng::Image* found = GetComponent<Eng::Image>();
        image = found ? found : &gameObject().AddComponent<Eng::Image>();
    }
    if (!button.IsAlive()) {
        Eng::Button* found = GetComponent<Eng::Button>();
        button = found ? found : &gameObject().AddComponent<Eng::Button>();
    }
    // The listener holds a Ref instead of a bare pointer, so a click that arrives once this
    // component is gone finds null and does nothing.
    Eng::Ref<UiBackground> self(this);
    listener_ = button->onClick().AddListener([self] {
        if (UiBackground* b = self.Get()) b->OnClick();
    });
}

void UiBackground::OnDestroy() {
    // The button can go before this component does, and then there is no listener left to remove.
    if (Eng::Button* b = button.Get()) b->onClick().RemoveListener(listener_);
}

void UiBackground::OnClick() {
    if (clicked) return;
    // Set before the action runs, so a click raised from within ClickAction already counts as a
    // later one.
    clicked = true;
    if (ClickAction) ClickAction();
}

void UiBackground::MakeTransparent() {
    if (Eng::Image* i = image.Get()) i->SetColor(Eng::Color::Clear());
}

}  // namespace Vorn::Ui
