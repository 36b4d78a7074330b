// Screen-density helpers of the UI: density, the scale it gives, and canvas points.
#pragma once

#include "engine/core/Math.h"

namespace Eng {
class Canvas;
}

namespace Vorn::Core {

class UiExtensions {
public:
    // The screen's density in dots per inch, as the platform reports it (on a phone the mean
    // of its horizontal and vertical density).
    static float GetDPI();
    // 200 / density, or 1 when the density is not positive.
    static float GetScale();
    // `position` moved up (world up) by `offset` times GetScale().
    static Eng::Vec3 GetPositionWithOffset(const Eng::Vec3& position, float offset);
    // A screen point in the canvas's coordinates, centred on the canvas:
    // ((x / screen width - 0.5) * canvas width, (y / screen height - 0.5) * canvas height).
    static Eng::Vec2 CanvasPoint(Eng::Canvas& canvas, const Eng::Vec2& screenPoint);
};

}  // namespace Vorn::Core
