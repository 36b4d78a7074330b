// Moves a pair card on the panel.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Halvren::Mobrush::Panel {

class ChoicePairAnimator : public Eng::Component {
public:
    // Set in the template.
    Eng::Ref<Eng::RectTransform> rectTransform;
    float duration = 0.5f;
    Eng::Ease ease = Eng::Ease::OutBounce;

    // To an anchored position with this card's duration and ease.
    Eng::Tween MoveToPosition(const Eng::Vec2& position);
    // Tweens the anchored position. Returns a tween that has not started (it may go into a
    // sequence); a null tween without a rectangle.
    Eng::Tween MoveRectTo(const Eng::Vec2& destination, float seconds, Eng::Ease curve);
};

}  // namespace Halvren::Mobrush::Panel
