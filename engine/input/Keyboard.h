// The keyboard device: one button per key plus either-side Shift, Ctrl and Alt.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/input/DeviceEvent.h"
#include "engine/input/InputControl.h"
#include "engine/input/Key.h"

namespace Eng::Input {

class InputDevices;

class Keyboard final {
public:
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Control numbering used in ControlRef::id: a key's id is its Key value; then these
    // synthetic controls, pressed while either of their keys (or, for anyKey, any key) is.
    enum Control : int {
        kAnyKey = kKeyCount,
        kShift,
        kCtrl,
        kAlt,
    };

    const ButtonControl& key(Key key) const;
    const ButtonControl& anyKey() const { return any_; }
    const ButtonControl& shiftKey() const { return shift_; }
    const ButtonControl& ctrlKey() const { return ctrl_; }
    const ButtonControl& altKey() const { return alt_; }

    // Feeding. Safe from any thread; applied in feeding order at the next input update.
    void FeedKey(Key key, bool down);
    // A key pressed and released within one frame.
    void FeedKeyStroke(Key key);
    // Typed text (UTF-8), which the platform reports apart from the keys that made it; it
    // reaches InputSystem::textInput at the next input update. Empty text is dropped.
    void FeedText(std::string utf8);

private:
    friend class InputDevices;
    Keyboard(DeviceEventQueue& queue, const std::uint64_t& update);

    void Apply(const DeviceEvent& event, std::vector<ControlChange>& changes);
    void Reset();

    DeviceEventQueue& queue_;
    std::vector<ButtonControl> keys_;
    ButtonControl any_;
    ButtonControl shift_;
    ButtonControl ctrl_;
    ButtonControl alt_;
    int pressedCount_ = 0;
};

}  // namespace Eng::Input
