// Button clicks.
#include "engine/ui/Button.h"

namespace Eng {

// Goes through the virtual Press, so an override handles pointer clicks too.
void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!IsInteractable()) return;
    onClick_.Invoke();
}

}  // namespace Eng
