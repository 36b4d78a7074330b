// A button that reacts to its first click only, until it is reset.
#pragma once

#include "engine/ui/Button.h"

namespace Vorn::Ui {

// The first click (from the pointer or Press) that the button takes sets `pressed`; later
// clicks are ignored until ResetButton(). A click on a non-interactable button is no click.
class OneClickButton : public Eng::Button {
public:
    bool pressed = false;

    void Press() override;
    void ResetButton() { pressed = false; }
};

}  // namespace Vorn::Ui
