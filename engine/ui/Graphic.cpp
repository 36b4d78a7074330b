// Colour and hit test of UI graphics.
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace Eng {

// Combines a graphic's own settings with the canvas groups above it, asking for the group state
// afresh on each colour query or hit test.
void Graphic::Awake() { EnsureRectTransform(gameObject()); }

Color Graphic::drawColor() const {
    const GroupState group = EffectiveGroupState(gameObject());
    // Groups affect only alpha: 0.8 with tint alpha 0.5 and group alpha 0.5 gives 0.2.
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
            color_.a * tint_.a * group.alpha};
}

Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

bool Graphic::Raycast(const Vec2& screenPoint) const {
    if (!raycastTarget_ || !isActiveAndEnabled()) return false;
    if (!EffectiveGroupState(gameObject()).blocksRaycasts) return false;
    return rectTransform().ContainsScreenPoint(screenPoint);
}

}  // namespace Eng
