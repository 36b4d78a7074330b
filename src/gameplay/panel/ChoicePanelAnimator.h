// The motions of the choice panel and of the pair cards on it.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Halvren::Mobrush::Panel {

class ChoicePairView;

// Positions are anchored positions in the panel's canvas units. When it starts the panel
// slides up to kShown over 1 s; on LevelFinish it slides down to kHidden (a second finish
// changes nothing). A replacement of a used pair is one sequence: the used card drops by
// kDrop and is destroyed, one card moves to the left spot, one to the right spot, each with
// the moving card's duration and ease.
class ChoicePanelAnimator : public Eng::Component, public Eng::IInjectable {
public:
    static constexpr Eng::Vec2 kShown{0.0f, 200.0f};
    static constexpr Eng::Vec2 kHidden{0.0f, -200.0f};
    static constexpr Eng::Vec2 kLeftSpot{250.0f, -150.0f};
    static constexpr Eng::Vec2 kRightSpot{925.0f, -150.0f};
    static constexpr float kDrop = 700.0f;
    static constexpr float kSlideDuration = 1.0f;

    // Set in the template: the panel.
    Eng::Ref<Eng::RectTransform> rectTransform;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    Eng::Tween MoveTwoChoices(ChoicePairView& usedPair, ChoicePairView& newLeft, ChoicePairView& newRight);
    Eng::Tween MoveUserPairDownAndDestroy(ChoicePairView& pair);
    // NOTE: the card's world x and y (less kDrop) are used as its anchored destination; the
    // card ends below the screen either way and is destroyed there.
    Eng::Tween MoveUsedChoicePairDown(ChoicePairView& pair);
    Eng::Tween MoveToLeftSpot(ChoicePairView& pair);
    Eng::Tween MoveToRightSpot(ChoicePairView& pair);

private:
    Eng::Tween Slide(const Eng::Vec2& to);

    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::SignalToken finishToken_;
    Eng::Tween slide_;
};

}  // namespace Halvren::Mobrush::Panel
