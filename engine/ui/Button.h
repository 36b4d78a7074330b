// A clickable widget with click listeners.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Eng {

// A click (press and release over the button) runs `onClick` when the button is
// interactable; a non-interactable button still catches the pointer (whatever lies below
// gets nothing) but does nothing.
class Button : public Selectable, public PointerClickHandler {
public:
    UiEvent<>& onClick() { return onClick_; }

    void OnPointerClick(PointerEventData& event) override;
    // Clicks from code, with the same rule as a pointer click.
    virtual void Press();

private:
    UiEvent<> onClick_;
};

}  // namespace Eng
