// An on/off switch widget.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Eng {

// A click flips `isOn` when interactable. `graphic` (the check mark) is enabled exactly while
// the toggle is on. `onValueChanged` runs after every change of the value, not when it is
// set to what it already was.
class Toggle : public Selectable, public PointerClickHandler {
public:
    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);

    UiEvent<bool>& onValueChanged() { return onValueChanged_; }

    void OnPointerClick(PointerEventData& event) override;
    void Awake() override;

private:
    void Apply(bool value, bool notify);
    void RefreshGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    UiEvent<bool> onValueChanged_;
};

}  // namespace Eng
