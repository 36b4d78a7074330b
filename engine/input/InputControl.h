// Controls of the input devices: their identity, their value and the button state record.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace Eng::Input {

enum class DeviceKind { Mouse, Touchscreen, Keyboard };

// What a control delivers: a button (0 or 1, read as a float or a bool) or a 2-vector.
enum class ControlType { Button, Vector2 };

// One control of one device. `id` is the device's own numbering (see the devices' control
// tables in Mouse.h, Touchscreen.h and Keyboard.h).
struct ControlRef {
    DeviceKind device = DeviceKind::Mouse;
    int id = 0;
    ControlType type = ControlType::Button;

    bool operator==(const ControlRef& other) const {
        return device == other.device && id == other.id;
    }
};

// A control's value. Buttons keep their actuation in x (0 released, 1 pressed).
struct ControlValue {
    Vec2 vector{0.0f, 0.0f};

    static ControlValue Button(bool pressed) { return {Vec2{pressed ? 1.0f : 0.0f, 0.0f}}; }
    static ControlValue Vector(Vec2 v) { return {v}; }
    float actuation() const { return vector.x; }
    bool operator==(const ControlValue& other) const { return vector == other.vector; }
};

// A control that changed while a device event was applied; the action maps consume these.
struct ControlChange {
    ControlRef control;
    ControlValue value;
};

// The text of a control for messages and callbacks ("<Mouse>/leftButton").
std::string ControlDisplayPath(const ControlRef& control);

// State of one button of a device. "This frame" means the input update that applied the
// change: a press and release fed within one frame give both flags and no held state.
class ButtonControl {
public:
    bool isPressed() const { return pressed_; }
    bool wasPressedThisFrame() const { return pressedUpdate_ == *update_ && *update_ != 0; }
    bool wasReleasedThisFrame() const { return releasedUpdate_ == *update_ && *update_ != 0; }
    float value() const { return pressed_ ? 1.0f : 0.0f; }

    // NOTE: the update counter belongs to the device set that owns this control, which
    // outlives it; the control never exists on its own.
    explicit ButtonControl(const std::uint64_t& update) : update_(&update) {}

    // Sets the state; true when it changed.
    bool Set(bool pressed) {
        if (pressed == pressed_) return false;
        pressed_ = pressed;
        (pressed ? pressedUpdate_ : releasedUpdate_) = *update_;
        return true;
    }
    void Reset() { pressed_ = false; pressedUpdate_ = releasedUpdate_ = 0; }

private:
    const std::uint64_t* update_;
    bool pressed_ = false;
    std::uint64_t pressedUpdate_ = 0;
    std::uint64_t releasedUpdate_ = 0;
};

}  // namespace Eng::Input
