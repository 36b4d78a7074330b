// The slider row of a numeric option.
#include "src/debug/RuntimeOptionView.h"

#include <cstdio>

namespace Vorn::Debug {

// Shows an option as a slider row and carries slider changes back to it. Init fills the row and
// attaches one listener; OnSliderChanged then updates the option and the value text. Numbers show
// two decimals, 0.5 as "0.50", and the buffer holds even the largest float, which needs 44
// characters with sign and terminator.
std::string RuntimeOptionView::Format(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

void RuntimeOptionView::Init(std::shared_ptr<RuntimeOption> option) {
    option_ = std::move(option);
    if (!option_) return;
    if (Eng::Text* t = nameText.Get()) t->SetText(option_->Name);
    Eng::Slider* s = slider.Get();
    if (!s) return;
    // The range goes in before the value, so the value is set against this option's limits.
    s->SetRange(option_->Min, option_->Max);
    if (Eng::Text* t = minText.Get()) t->SetText(Format(option_->Min));
    if (Eng::Text* t = maxText.Get()) t->SetText(Format(option_->Max));
    // A second Init keeps the first listener, which works on whatever option the view holds by
    // then.
    if (!listener_) {
        Eng::Ref<RuntimeOptionView> self(this);
        listener_ = s->onValueChanged().AddListener([self](float value) {
            if (RuntimeOptionView* view = self.Get()) view->OnSliderChanged(value);
        });
    }
    s->SetValueWithoutNotify(option_->Value);
    // The silent set above tells no listener, so the option and the value text are brought up to
    // date here.
    OnSliderChanged(s->value());
}

void RuntimeOptionView::OnSliderChanged(float value) {
    if (!option_) return;
    option_->UpdateWith(value);
    if (Eng::Text* t = valueText.Get()) t->SetText(Format(value));
}

void RuntimeOptionView::ResetToDefault() {
    if (!option_) return;
    // Set on the slider rather than the option, so the handle moves too and the listener carries
    // the value on.
    if (Eng::Slider* s = slider.Get()) s->SetValue(option_->Default);
}

void RuntimeOptionView::OnDestroy() {
    if (Eng::Slider* s = slider.Get(); s && listener_) s->onValueChanged().RemoveListener(listener_);
}

}  // namespace Vorn::Debug
