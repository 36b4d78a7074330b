// The switch row of an on/off option.
#include "src/debug/ToggleOptionView.h"

namespace Vorn::Debug {

// Ties a switch to an on/off option. Init shows the option's value without raising the switch's
// event; later flips travel from the switch through OnToggleChanged to the option and the
// animator. ResetToDefault sets the switch and not the option, so it takes that same path.
void ToggleOptionView::Init(std::shared_ptr<ToggleOption> option) {
    option_ = std::move(option);
    if (!option_) return;
    if (Eng::Text* t = nameText.Get()) t->SetText(option_->Name);
    Eng::Toggle* sw = toggle.Get();
    if (!sw) return;
    sw->SetIsOnWithoutNotify(option_->Value);
    // A repeated Init keeps the one listener, so a flip is not applied twice; the listener reads
    // option_ when it runs and so serves the newest option.
    if (!listener_) {
        Eng::Ref<ToggleOptionView> self(this);
        listener_ = sw->onValueChanged().AddListener([self](bool value) {
            if (ToggleOptionView* view = self.Get()) view->OnToggleChanged(value);
        });
    }
    if (Eng::Animator* a = animator.Get()) a->Play(option_->Value ? OnState : OffState, 1.0f);
}

void ToggleOptionView::OnToggleChanged(bool value) {
    if (!option_) return;
    option_->UpdateWith(value);
    if (Eng::Animator* a = animator.Get()) a->SetTrigger(ToggleTrigger);
}

void ToggleOptionView::ResetToDefault() {
    if (!option_) return;
    if (Eng::Toggle* sw = toggle.Get()) sw->SetIsOn(option_->Default);
}

void ToggleOptionView::OnDestroy() {
    if (Eng::Toggle* sw = toggle.Get(); sw && listener_) sw->onValueChanged().RemoveListener(listener_);
}

}  // namespace Vorn::Debug
