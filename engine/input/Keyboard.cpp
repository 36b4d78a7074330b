// The keyboard device: applies fed key events and keeps the either-side modifiers.
#include "engine/input/Keyboard.h"

namespace Eng::Input {

namespace {

// Queues key and text events, and later turns the key events into button changes. The feed methods
// only push to the queue; device state moves in Apply, which updates the key itself, then the
// either-side modifiers, then anyKey, and appends a change for each one that flipped. The
// modifiers are derived from the key states and anyKey from a running count, so both depend on the
// key being set first.
ControlChange Button(int id, bool pressed) {
    return {ControlRef{DeviceKind::Keyboard, id, ControlType::Button},
            ControlValue::Button(pressed)};
}

}  // namespace

Keyboard::Keyboard(DeviceEventQueue& queue, const std::uint64_t& update)
    : queue_(queue), any_(update), shift_(update), ctrl_(update), alt_(update) {
    keys_.reserve(kKeyCount);
    for (int i = 0; i < kKeyCount; ++i) keys_.emplace_back(update);
}

const ButtonControl& Keyboard::key(Key key) const {
    const int index = static_cast<int>(key);
    // Codes out of range share the button of Key::None, which stays released because Apply rejects
    // index 0.
    return keys_[static_cast<std::size_t>(index > 0 && index < kKeyCount ? index : 0)];
}

void Keyboard::FeedKey(Key key, bool down) {
    DeviceEvent event;
    event.type = DeviceEvent::Type::Key;
    event.key = key;
    event.down = down;
    queue_.Push(event);
}

void Keyboard::FeedKeyStroke(Key key) {
    FeedKey(key, true);
    FeedKey(key, false);
}

void Keyboard::FeedText(std::string utf8) {
    if (utf8.empty()) return;
    DeviceEvent event;
    event.type = DeviceEvent::Type::Text;
    event.text = std::move(utf8);
    queue_.Push(event);
}

void Keyboard::Apply(const DeviceEvent& event, std::vector<ControlChange>& changes) {
    const int index = static_cast<int>(event.key);
    if (event.type != DeviceEvent::Type::Key || index <= 0 || index >= kKeyCount) return;
    // A repeated down or up stops here; otherwise a held key that repeats would be counted more
    // than once in pressedCount_.
    if (!keys_[static_cast<std::size_t>(index)].Set(event.down)) return;
    changes.push_back(Button(index, event.down));
    pressedCount_ += event.down ? 1 : -1;

    auto pair = [&](ButtonControl& control, int id, Key left, Key right) {
        // With both Shift keys down, releasing the left one leaves held true, so shift reports
        // nothing until the right one is released too.
        const bool held = key(left).isPressed() || key(right).isPressed();
        if (control.Set(held)) changes.push_back(Button(id, held));
    };
    pair(shift_, kShift, Key::LeftShift, Key::RightShift);
    pair(ctrl_, kCtrl, Key::LeftCtrl, Key::RightCtrl);
    pair(alt_, kAlt, Key::LeftAlt, Key::RightAlt);
    // Going from one held key to two changes nothing here; only the steps between 0 and 1 do.
    if (any_.Set(pressedCount_ > 0)) changes.push_back(Button(kAnyKey, pressedCount_ > 0));
}

void Keyboard::Reset() {
    for (ButtonControl& key : keys_) key.Reset();
    any_.Reset();
    shift_.Reset();
    ctrl_.Reset();
    alt_.Reset();
    // The count must fall together with the keys, or anyKey would stay pressed after the next key
    // is released.
    pressedCount_ = 0;
}

}  // namespace Eng::Input
