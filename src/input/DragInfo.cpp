// One step of a drag: angles and the text form.
#include "src/input/DragInfo.h"

#include <cmath>
#include <cstdio>

namespace Halvren::Input {

namespace {

// Signed angle from `from` to `to` in degrees, in (-180, 180].
float SignedAngle(Eng::Vec2 from, Eng::Vec2 to) {
    // A zero vector has no direction. From (0, 0) to (-1, -1) the dot product would be -0, and
    // atan2 would give 180 degrees.
    if (from == Eng::Vec2{0.0f, 0.0f} || to == Eng::Vec2{0.0f, 0.0f}) return 0.0f;
    // Both products scale with the two lengths, so nothing needs normalising: (2, 0) to (0, 3)
    // gives cross 6, dot 0, hence 90 degrees.
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = from.x * to.x + from.y * to.y;
    return std::atan2(cross, dot) * 180.0f / 3.14159265358979f;
}

}  // namespace

// Only the end directions count: 270 degrees counter-clockwise reads as -90, a full circle as 0.
float DragInfo::GetOverallRotation(Eng::Vec2 point) const {
    return SignedAngle(start_ - point, current_ - point);
}

float DragInfo::GetDeltaRotation(Eng::Vec2 point) const {
    return SignedAngle(previous_ - point, current_ - point);
}

std::string DragInfo::ToString() const {
    return "(DragInfo) start position: " + VectorText(start_) + ", " +
           "previous position: " + VectorText(previous_) + ", " +
           "current position: " + VectorText(current_) + ", " +
           "delta: " + VectorText(delta_) + ", " +
           "overall delta: " + VectorText(OverallDelta());
}

std::string VectorText(Eng::Vec2 value) {
    // snprintf cuts longer text to 63 characters plus the terminator.
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(value.x + 0.0f),
                  static_cast<double>(value.y + 0.0f));  // + 0 turns -0 into 0
    return text;
}

}  // namespace Halvren::Input
