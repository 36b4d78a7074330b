// One step of a drag: where it began, the previous and the current position.
#pragma once

#include <string>

#include "engine/core/Math.h"

namespace Halvren::Input {

// Immutable. Positions are screen pixels.
class DragInfo {
public:
    DragInfo(Eng::Vec2 current, Eng::Vec2 previous, Eng::Vec2 start)
        : start_(start), previous_(previous), current_(current), delta_(current - previous) {}

    // A drag that has not moved yet: every position is `start`, the delta is zero.
    static DragInfo CreateInitialDrag(Eng::Vec2 start) { return DragInfo(start, start, start); }
    // The next step of `drag`: same start, the previous step's current position as previous.
    static DragInfo UpdateDrag(const DragInfo& drag, Eng::Vec2 current) {
        return DragInfo(current, drag.CurrentPosition(), drag.StartPosition());
    }

    Eng::Vec2 StartPosition() const { return start_; }
    Eng::Vec2 PreviousPosition() const { return previous_; }
    Eng::Vec2 CurrentPosition() const { return current_; }
    // CurrentPosition - PreviousPosition, fixed when the record was made.
    Eng::Vec2 Delta() const { return delta_; }
    Eng::Vec2 OverallDelta() const { return current_ - start_; }

    // Signed angles in degrees, counter-clockwise positive, seen from `point`: from the start
    // to the current position, and from the previous to the current position. Zero when a
    // position coincides with `point`.
    float GetOverallRotation(Eng::Vec2 point) const;
    float GetDeltaRotation(Eng::Vec2 point) const;

    std::string ToString() const;

    friend bool operator==(const DragInfo&, const DragInfo&) = default;

private:
    Eng::Vec2 start_;
    Eng::Vec2 previous_;
    Eng::Vec2 current_;
    Eng::Vec2 delta_;
};

// The text form of a vector in log lines: "(1.00, -2.50)".
std::string VectorText(Eng::Vec2 value);

}  // namespace Halvren::Input
