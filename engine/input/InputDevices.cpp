// The set of input devices: applies the queued events in order.
#include "engine/input/InputDevices.h"

namespace Eng::Input {

InputDevices::InputDevices()
    : mouse_(queue_, update_), touchscreen_(queue_, update_), keyboard_(queue_, update_) {}

const Pointer& InputDevices::pointer() const {
    if (current_ == DeviceKind::Touchscreen) return touchscreen_;
    return mouse_;
}

void InputDevices::Update(const ChangeSink& sink) {
    ++update_;
    std::vector<ControlChange> changes;
    mouse_.BeginUpdate(changes);
    touchscreen_.BeginUpdate(changes);
    if (!changes.empty() && sink) sink(changes);

    for (const DeviceEvent& event : queue_.TakeAll()) {
        changes.clear();
        switch (event.type) {
            case DeviceEvent::Type::MousePosition:
            case DeviceEvent::Type::MouseButton:
            case DeviceEvent::Type::MouseScroll:
                current_ = DeviceKind::Mouse;
                mouse_.Apply(event, changes);
                break;
            case DeviceEvent::Type::Touch:
                current_ = DeviceKind::Touchscreen;
                touchscreen_.Apply(event, changes);
                break;
            case DeviceEvent::Type::Key:
                keyboard_.Apply(event, changes);
                break;
        }
        if (!changes.empty() && sink) sink(changes);
    }
}

void InputDevices::Reset() {
    queue_.Clear();
    mouse_.Reset();
    touchscreen_.Reset();
    keyboard_.Reset();
    current_ = DeviceKind::Mouse;
    update_ = 0;
}

}  // namespace Eng::Input
