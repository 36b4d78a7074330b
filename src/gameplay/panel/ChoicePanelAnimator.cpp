// Panel and card motions.
#include "src/gameplay/panel/ChoicePanelAnimator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenShortcuts.h"
#include "src/gameplay/panel/ChoicePairView.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Panel {

// Slides the choice panel in and out and plays the change of cards after a pair is used. Inject
// must have set the bus before Start subscribes to the level's finish, and OnDestroy gives that
// subscription back. The card motions keep no state here: they borrow the duration and ease of
// each card's own animator and return an empty tween when a card has none.
void ChoicePanelAnimator::Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

void ChoicePanelAnimator::Start() {
    Slide(kShown);
    // The handler captures a bare `this`, so the subscription must not outlive the panel.
    finishToken_ = bus_->Subscribe<LevelBased::LevelFinish>([this] { Slide(kHidden); });
}

void ChoicePanelAnimator::OnDestroy() {
    if (finishToken_ && bus_) bus_->TryUnsubscribe(finishToken_);
    finishToken_ = {};
}

Eng::Tween ChoicePanelAnimator::Slide(const Eng::Vec2& to) {
    auto* rect = rectTransform.Get();
    if (!rect) return {};
    // The newer slide takes over from one still running.
    slide_.Kill();
    slide_ = Eng::Tweens::AnchorPosition(*rect, to, kSlideDuration).SetEase(Eng::Ease::OutBounce);
    return slide_;
}

// The three steps are made in the order written, before the first is appended. Empty tweens are
// skipped, so the sequence holds only the cards that can move.
Eng::Tween ChoicePanelAnimator::MoveTwoChoices(ChoicePairView& usedPair, ChoicePairView& newLeft,
                                               ChoicePairView& newRight) {
    Eng::Tween sequence = Eng::Tweens::Sequence();
    for (Eng::Tween step : {MoveUserPairDownAndDestroy(usedPair), MoveToLeftSpot(newLeft), MoveToRightSpot(newRight)})
        if (step) sequence.Append(step);
    return sequence;
}

Eng::Tween ChoicePanelAnimator::MoveUserPairDownAndDestroy(ChoicePairView& pair) {
    Eng::Tween drop = MoveUsedChoicePairDown(pair);
    // The callback keeps a reference to the game object and looks it up when the drop ends, so a
    // card removed in the meantime is not destroyed again.
    const Eng::Ref<Eng::GameObject> card(pair.gameObject());
    auto destroy = [card] {
        if (auto* object = card.Get()) Eng::Destroy(*object);
    };
    if (drop) return drop.OnComplete(destroy);
    // A card that cannot move still leaves the panel.
    destroy();
    return {};
}

Eng::Tween ChoicePanelAnimator::MoveUsedChoicePairDown(ChoicePairView& pair) {
    auto* animator = pair.choicePairAnimator.Get();
    if (!animator) return {};
    // A card at world (400, 300) is sent to (400, -400): x stays and y falls by the 700 of kDrop.
    const Eng::Vec3 at = pair.transform().position();
    return animator->MoveRectTo({at.x, at.y - kDrop}, animator->duration, animator->ease);
}

Eng::Tween ChoicePanelAnimator::MoveToLeftSpot(ChoicePairView& pair) {
    auto* animator = pair.choicePairAnimator.Get();
    return animator ? animator->MoveRectTo(kLeftSpot, animator->duration, animator->ease) : Eng::Tween{};
}

Eng::Tween ChoicePanelAnimator::MoveToRightSpot(ChoicePairView& pair) {
    auto* animator = pair.choicePairAnimator.Get();
    return animator ? animator->MoveRectTo(kRightSpot, animator->duration, animator->ease) : Eng::Tween{};
}

}  // namespace Halvren::Mobrush::Panel
