// Moving a pair card.
#include "src/gameplay/panel/ChoicePairAnimator.h"

#include "engine/tween/TweenShortcuts.h"

namespace Halvren::Mobrush::Panel {

// With the default fields the card takes half a second and bounces as it arrives.
Eng::Tween ChoicePairAnimator::MoveToPosition(const Eng::Vec2& position) { return MoveRectTo(position, duration, ease); }

Eng::Tween ChoicePairAnimator::MoveRectTo(const Eng::Vec2& destination, float seconds, Eng::Ease curve) {
    auto* rect = rectTransform.Get();
    // Without a rectangle there is nothing to move, so callers must be ready for a null tween.
    if (!rect) return {};
    return Eng::Tweens::AnchorPosition(*rect, destination, seconds).SetEase(curve);
}

}  // namespace Halvren::Mobrush::Panel
