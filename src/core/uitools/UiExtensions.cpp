// Screen-density helpers.
#include "src/core/uitools/UiExtensions.h"

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"

namespace Vorn::Core {

// Reads screen density and size afresh on each call and derives UI offsets and canvas points from
// them. At 400 dpi the scale is 0.5, so an offset of 10 moves a position by 5.
float UiExtensions::GetDPI() { return Eng::Screen::Dpi(); }

float UiExtensions::GetScale() {
    const float density = GetDPI();
    return density > 0.0f ? 200.0f / density : 1.0f;
}

Eng::Vec3 UiExtensions::GetPositionWithOffset(const Eng::Vec3& position, float offset) {
    return position + Eng::kVec3Up * offset * GetScale();
}

Eng::Vec2 UiExtensions::CanvasPoint(Eng::Canvas& canvas, const Eng::Vec2& screenPoint) {
    const Eng::Vec2 size = canvas.rectTransform().rect().size();
    const float w = static_cast<float>(Eng::Screen::Width());
    const float h = static_cast<float>(Eng::Screen::Height());
    if (w <= 0.0f || h <= 0.0f) return {0.0f, 0.0f};
    // On a screen 1000 wide with a canvas 800 wide, x = 750 gives (0.75 - 0.5) * 800 = 200.
    return {(screenPoint.x / w - 0.5f) * size.x, (screenPoint.y / h - 0.5f) * size.y};
}

}  // namespace Vorn::Core
