// Mapping platform events onto device feeds.
#include "engine/platform/InputFeeder.h"

#include "engine/input/InputDevices.h"

namespace Eng {

// Events pass straight on to the mouse and keyboard devices, while two tables remember which
// buttons and keys are down. Losing the focus walks both tables and sends a release for each held
// entry through the ordinary handlers, which also clears it, so a second loss in a row releases
// nothing more.
void InputFeeder::OnMouseMove(Vec2 position) { devices_.mouse().FeedPosition(position); }

void InputFeeder::OnMouseButton(Input::MouseButton button, bool down) {
    buttons_[static_cast<std::size_t>(button)] = down;
    devices_.mouse().FeedButton(button, down);
}

void InputFeeder::OnScroll(Vec2 delta) { devices_.mouse().FeedScroll(delta); }

void InputFeeder::OnKey(Input::Key key, bool down) {
    if (key == Input::Key::None || key == Input::Key::Count) return;
    keys_[static_cast<std::size_t>(key)] = down;
    devices_.keyboard().FeedKey(key, down);
}

void InputFeeder::OnText(const std::string& utf8) { devices_.keyboard().FeedText(utf8); }

void InputFeeder::OnFocus(bool focused) {
    if (focused) return;
    for (std::size_t b = 0; b < buttons_.size(); ++b) {
        if (buttons_[b]) OnMouseButton(static_cast<Input::MouseButton>(b), false);
    }
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        if (keys_[k]) OnKey(static_cast<Input::Key>(k), false);
    }
}

}  // namespace Eng
