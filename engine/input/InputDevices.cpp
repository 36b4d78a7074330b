// The set of input devices: applies the queued events in order.
#include "engine/input/InputDevices.h"

#include <optional>

namespace Eng::Input {

// The queue and the update counter are declared ahead of the devices in the class, so both are
// already constructed when they are passed on here. Keep that member order: buttons hold the
// counter's address and compare their stamps with it.
InputDevices::InputDevices()
    : mouse_(queue_, update_), touchscreen_(queue_, update_), keyboard_(queue_, update_) {}

// Only mouse and touch events and Reset move current_, so typing on the keyboard leaves the
// pointer device as it was.
const Pointer& InputDevices::pointer() const {
    if (current_ == DeviceKind::Touchscreen) return touchscreen_;
    return mouse_;
}

// Reads the state as the last applied event left it. A sink that calls this during Update
// therefore sees the result of the event being delivered, not the end of the frame. Unknown mouse
// and touch ids read as zero.
ControlValue InputDevices::ReadControl(const ControlRef& control) const {
    switch (control.device) {
        case DeviceKind::Mouse:
            switch (control.id) {
                case Mouse::kPosition: return ControlValue::Vector(mouse_.position());
                case Mouse::kDelta: return ControlValue::Vector(mouse_.delta());
                case Mouse::kScroll: return ControlValue::Vector(mouse_.scroll());
                case Mouse::kPress: return ControlValue::Button(mouse_.press().isPressed());
                case Mouse::kLeftButton: return ControlValue::Button(mouse_.leftButton().isPressed());
                case Mouse::kRightButton: return ControlValue::Button(mouse_.rightButton().isPressed());
                case Mouse::kMiddleButton:
                    return ControlValue::Button(mouse_.middleButton().isPressed());
                default: return {};
            }
        case DeviceKind::Touchscreen: {
            const Touchscreen& touch = touchscreen_;
            switch (control.id) {
                case Touchscreen::kPosition:
                case Touchscreen::kPrimaryTouchPosition: return ControlValue::Vector(touch.position());
                case Touchscreen::kDelta: return ControlValue::Vector(touch.delta());
                case Touchscreen::kPress:
                case Touchscreen::kPrimaryTouchPress: return ControlValue::Button(touch.press().isPressed());
                default: break;
            }
            // Per-touch ids come in pairs from kTouchBase: an even offset is the position, an odd
            // one the press. Offset 5 gives slot 2 and, being odd, its press.
            const int slot = (control.id - Touchscreen::kTouchBase) / 2;
            // The lower bound needs its own test because integer division rounds toward zero:
            // kTouchBase - 1 would give -1 / 2 = 0 and pass as slot 0.
            if (control.id < Touchscreen::kTouchBase || slot >= Touchscreen::kMaxTouches) return {};
            const TouchState& state = touch.touches()[static_cast<std::size_t>(slot)];
            if ((control.id - Touchscreen::kTouchBase) % 2 == 0) return ControlValue::Vector(state.position);
            return ControlValue::Button(state.inProgress);
        }
        case DeviceKind::Keyboard:
            switch (control.id) {
                case Keyboard::kAnyKey: return ControlValue::Button(keyboard_.anyKey().isPressed());
                case Keyboard::kShift: return ControlValue::Button(keyboard_.shiftKey().isPressed());
                case Keyboard::kCtrl: return ControlValue::Button(keyboard_.ctrlKey().isPressed());
                case Keyboard::kAlt: return ControlValue::Button(keyboard_.altKey().isPressed());
                default: return ControlValue::Button(keyboard_.key(static_cast<Key>(control.id)).isPressed());
            }
    }
    return {};
}

void InputDevices::Update(const ChangeSink& sink, const PointerSink& pointers, const TextSink& texts) {
    // Counting first makes this update's presses carry the new number. Older flags then lapse
    // without being cleared: a press stamped 7 no longer matches once the counter is 8.
    ++update_;
    std::vector<ControlChange> changes;
    mouse_.BeginUpdate(changes);
    touchscreen_.BeginUpdate(changes);
    // What starting the update changed goes out as its own batch, ahead of any queued event.
    if (!changes.empty() && sink) sink(changes);

    for (const DeviceEvent& event : queue_.TakeAll()) {
        if (observer_) observer_(event);
        // Emptied per event, so a press and a release fed within one frame reach the sink as two
        // calls.
        changes.clear();
        std::optional<PointerEvent> pointer;
        switch (event.type) {
            case DeviceEvent::Type::MousePosition:
            case DeviceEvent::Type::MouseButton:
            case DeviceEvent::Type::MouseScroll:
                // Switched even if the event changes nothing, and before the callbacks, which
                // already get this device from pointer().
                current_ = DeviceKind::Mouse;
                mouse_.Apply(event, changes);
                // At most one pointer event results, and the last matching change decides it.
                // Scrolling and the other buttons make none.
                for (const ControlChange& change : changes) {
                    if (change.control.id == Mouse::kPosition) {
                        pointer = PointerEvent{PointerEvent::Type::Move, PointerEvent::kMousePointer,
                                               mouse_.position()};
                    } else if (change.control.id == Mouse::kLeftButton) {
                        pointer = PointerEvent{change.value.actuation() > 0.0f ? PointerEvent::Type::Down
                                                                               : PointerEvent::Type::Up,
                                               PointerEvent::kMousePointer, mouse_.position()};
                    }
                }
                break;
            case DeviceEvent::Type::Touch:
                current_ = DeviceKind::Touchscreen;
                touchscreen_.Apply(event, changes);
                for (const ControlChange& change : changes) {
                    const int id = change.control.id - Touchscreen::kTouchBase;
                    // Controls numbered below kTouchBase are not per-touch ones. Without this
                    // skip, such a change coming after a press would replace its Down with a Move.
                    if (id < 0) continue;
                    PointerEvent::Type type = PointerEvent::Type::Move;
                    if (id % 2 == 1) {
                        type = change.value.actuation() > 0.0f ? PointerEvent::Type::Down
                               : event.touchPhase == TouchPhase::Canceled ? PointerEvent::Type::Cancel
                                                                          : PointerEvent::Type::Up;
                    }
                    // Carries the touch id from the event rather than the slot index.
                    pointer = PointerEvent{type, event.touchId, event.vector};
                }
                break;
            case DeviceEvent::Type::Key:
                keyboard_.Apply(event, changes);
                break;
            case DeviceEvent::Type::Text:
                if (texts) texts(event.text);
                break;
        }
        // The device has already applied the event, so both callbacks can read its outcome.
        if (pointer && pointers) pointers(*pointer);
        if (!changes.empty() && sink) sink(changes);
    }
}

void InputDevices::Reset() {
    queue_.Clear();
    mouse_.Reset();
    touchscreen_.Reset();
    keyboard_.Reset();
    current_ = DeviceKind::Mouse;
    // The devices must be reset together with the counter: a stamp of 3 left in a button would
    // match the third update after the restart.
    update_ = 0;
}

}  // namespace Eng::Input
