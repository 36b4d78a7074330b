// Toggle value and its check mark.
#include "engine/ui/Toggle.h"

namespace Eng {

// Holds an on/off value whose changes pass through Apply, which updates the mark before it runs
// the listeners.
void Toggle::Awake() {
    Selectable::Awake();
    // Apply skips an unchanged value, so the mark has to be matched to the starting value here.
    RefreshGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    RefreshGraphic();
}

void Toggle::SetIsOn(bool value) { Apply(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Apply(value, false); }

void Toggle::Apply(bool value, bool notify) {
    if (isOn_ == value) return;
    isOn_ = value;
    RefreshGraphic();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace Eng
