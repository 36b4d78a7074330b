// The pointer: what the mouse and the touch screen share (a position, a motion and a press).
#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/InputControl.h"

namespace Eng::Input {

// Positions are in screen pixels with the origin at the bottom-left corner and y pointing up,
// the same space as the UI's screen coordinates. The platform converts window coordinates.
class Pointer {
public:
    virtual ~Pointer() = default;
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    DeviceKind kind() const { return kind_; }
    Vec2 position() const { return position_; }
    // The motion accumulated during the current frame; zero when the pointer did not move.
    Vec2 delta() const { return delta_; }
    // For the mouse the left button, for the touch screen the primary touch.
    const ButtonControl& press() const { return press_; }

protected:
    Pointer(DeviceKind kind, const std::uint64_t& update) : kind_(kind), press_(update) {}

    DeviceKind kind_;
    Vec2 position_{0.0f, 0.0f};
    Vec2 delta_{0.0f, 0.0f};
    ButtonControl press_;
};

}  // namespace Eng::Input
