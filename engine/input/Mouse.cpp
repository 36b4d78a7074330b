// The mouse device: applies fed events to its controls and reports what changed.
#include "engine/input/Mouse.h"

namespace Eng::Input {

namespace {

// Queues mouse events and later applies them one at a time, appending a change for each control
// they affect. Position is absolute, while motion and scroll are sums over one update: Apply adds
// to them and BeginUpdate clears them, so BeginUpdate has to run before the events of a new update
// are applied. The left button also drives the press control inherited from Pointer.
ControlChange Vector(Mouse::Control id, Vec2 value) {
    return {ControlRef{DeviceKind::Mouse, id, ControlType::Vector2}, ControlValue::Vector(value)};
}

ControlChange Button(Mouse::Control id, bool pressed) {
    return {ControlRef{DeviceKind::Mouse, id, ControlType::Button}, ControlValue::Button(pressed)};
}

}  // namespace

Mouse::Mouse(DeviceEventQueue& queue, const std::uint64_t& update)
    : Pointer(DeviceKind::Mouse, update), queue_(queue), left_(update), right_(update),
      middle_(update) {}

void Mouse::FeedPosition(Vec2 position) {
    DeviceEvent event;
    event.type = DeviceEvent::Type::MousePosition;
    event.vector = position;
    queue_.Push(event);
}

void Mouse::FeedButton(MouseButton button, bool down) {
    DeviceEvent event;
    event.type = DeviceEvent::Type::MouseButton;
    event.button = button;
    event.down = down;
    queue_.Push(event);
}

void Mouse::FeedScroll(Vec2 delta) {
    DeviceEvent event;
    event.type = DeviceEvent::Type::MouseScroll;
    event.vector = delta;
    queue_.Push(event);
}

void Mouse::FeedClick(Vec2 position) {
    // The queue keeps this order, so the cursor is already in place when the press is applied, and
    // press and release arrive as two separate changes.
    FeedPosition(position);
    FeedButton(MouseButton::Left, true);
    FeedButton(MouseButton::Left, false);
}

void Mouse::Apply(const DeviceEvent& event, std::vector<ControlChange>& changes) {
    switch (event.type) {
        case DeviceEvent::Type::MousePosition: {
            if (event.vector == position_) return;
            // Must read the old position before it is overwritten. Moves from (10, 10) to (13, 10)
            // and then (13, 14) within one update report a delta of (3, 0), then (3, 4).
            delta_ += event.vector - position_;
            position_ = event.vector;
            changes.push_back(Vector(kPosition, position_));
            changes.push_back(Vector(kDelta, delta_));
            return;
        }
        case DeviceEvent::Type::MouseButton: {
            // Anything that is neither left nor right counts as the middle button, here and in the
            // change reported below.
            ButtonControl& control = event.button == MouseButton::Left    ? left_
                                     : event.button == MouseButton::Right ? right_
                                                                          : middle_;
            if (!control.Set(event.down)) return;
            if (event.button == MouseButton::Left) {
                // Both controls change together and each gets its own change, so bindings to
                // either the left button or the press respond.
                press_.Set(event.down);
                changes.push_back(Button(kLeftButton, event.down));
                changes.push_back(Button(kPress, event.down));
            } else {
                changes.push_back(
                    Button(event.button == MouseButton::Right ? kRightButton : kMiddleButton,
                           event.down));
            }
            return;
        }
        case DeviceEvent::Type::MouseScroll: {
            if (event.vector == Vec2{0.0f, 0.0f}) return;
            // The running sum is reported, not the single step: two steps of (0, 1) in one update
            // give (0, 1) and then (0, 2).
            scroll_ += event.vector;
            changes.push_back(Vector(kScroll, scroll_));
            return;
        }
        default:
            return;
    }
}

void Mouse::BeginUpdate(std::vector<ControlChange>& changes) {
    // The return to zero is reported like any other change, otherwise whoever follows the changes
    // would keep seeing the last motion after the mouse stopped. A mouse that was already still
    // adds nothing.
    if (delta_ != Vec2{0.0f, 0.0f}) {
        delta_ = Vec2{0.0f, 0.0f};
        changes.push_back(Vector(kDelta, delta_));
    }
    if (scroll_ != Vec2{0.0f, 0.0f}) {
        scroll_ = Vec2{0.0f, 0.0f};
        changes.push_back(Vector(kScroll, scroll_));
    }
}

void Mouse::Reset() {
    // Clears state without producing changes, unlike BeginUpdate.
    position_ = delta_ = scroll_ = Vec2{0.0f, 0.0f};
    press_.Reset();
    left_.Reset();
    right_.Reset();
    middle_.Reset();
}

}  // namespace Eng::Input
