// One-click buttons.
#include "src/ui/OneClickButton.h"

namespace Vorn::Ui {

// Sets the flag before the base press, so a nested press is ignored.
void OneClickButton::Press() {
    if (pressed || !IsInteractable()) return;
    pressed = true;
    Eng::Button::Press();
}

}  // namespace Vorn::Ui
