// The dimming background behind a window: an image with a button that reports one click.
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"

namespace Vorn::Ui {

// Needs a Button and an Image on its object (added when it wakes if missing). Only the first
// click counts: it sets `clicked` and runs ClickAction (when set); later clicks do nothing.
class UiBackground : public Eng::Component {
public:
    Eng::Ref<Eng::Button> button;
    Eng::Ref<Eng::Image> image;
    bool clicked = false;
    std::function<void()> ClickAction;

    // The image becomes fully transparent (it still catches the pointer).
    void MakeTransparent();

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClick();

    Eng::ListenerId listener_;
};

}  // namespace Vorn::Ui
