// Feeds the platform's mouse and keyboard events to the input system's devices.
#pragma once

#include "engine/platform/PlatformEvents.h"

#include <array>

namespace Eng {

namespace Input {
class InputDevices;
}

// Losing the focus releases whatever is held, so that no key or button stays pressed while
// the window cannot see it being let go.
class InputFeeder : public PlatformEventListener {
public:
    explicit InputFeeder(Input::InputDevices& devices) : devices_(devices) {}

    void OnMouseMove(Vec2 position) override;
    void OnMouseButton(Input::MouseButton button, bool down) override;
    void OnScroll(Vec2 delta) override;
    void OnKey(Input::Key key, bool down) override;
    void OnText(const std::string& utf8) override;
    void OnFocus(bool focused) override;

private:
    Input::InputDevices& devices_;
    std::array<bool, 3> buttons_{};
    std::array<bool, Input::kKeyCount> keys_{};
};

}  // namespace Eng
