// Sliding panels.
#include "src/core/uitools/SlideOutRectangle.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"

namespace Vorn::Core {

// Slides a body between two places half a travel either side of an anchor, both fixed once in
// Awake. Every slide goes through Transition, which stops the running tweens, raises the toggle
// event and starts the move. ToggleSliderFor chains two such slides with a wait between them, each
// step started by the end of the one before.
Eng::Vec3 SlideOutRectangle::Direction() const {
    switch (slidingDirection) {
        case SlidingDirection::Upside: return {0, 1, 0};
        case SlidingDirection::Downside: return {0, -1, 0};
        case SlidingDirection::Left: return {-1, 0, 0};
        case SlidingDirection::Right: return {1, 0, 0};
    }
    return {0, 1, 0};
}

void SlideOutRectangle::Awake() {
    if (!slidingBody.IsAlive()) slidingBody = &Eng::EnsureRectTransform(gameObject());
    Eng::RectTransform& body = *slidingBody;
    const bool vertical = slidingDirection == SlidingDirection::Upside ||
                          slidingDirection == SlidingDirection::Downside;
    // The rectangle is in local units, so the scale turns its side into world units to match
    // position().
    const Eng::Vec3 scale = body.lossyScale();
    const float length = vertical ? body.rect().height * scale.y : body.rect().width * scale.x;
    transition_ = Direction() * (length * normalizedSlidingPart);
    // With an upward travel of 100 and the body laid out at y = 0, starting in puts the anchor at
    // 50 (out 100, in 0), and starting out puts it at -50 (out 0, in -100).
    anchor_ = isActiveAtStartup ? body.position() - transition_ * 0.5f
                                : body.position() + transition_ * 0.5f;
    isCurrentlyActive_ = isActiveAtStartup;
}

void SlideOutRectangle::StopBodyTweens(bool complete) {
    if (Eng::RectTransform* body = slidingBody.Get()) Eng::Tweens::Kill(*body, complete);
}

void SlideOutRectangle::Transition(bool active, float duration, Callback callback) {
    Eng::RectTransform* body = slidingBody.Get();
    if (!body) return;
    StopBodyTweens(false);
    const Eng::Vec3 extra = Direction() * additionalSlideValue;
    const Eng::Vec3 target = active ? anchor_ + transition_ * 0.5f + extra
                                    : anchor_ - transition_ * 0.5f - extra;
    // Sliding to the state already held still moves the body but raises no event. The state is set
    // first, so listeners already read the new one.
    if (active != isCurrentlyActive_) {
        isCurrentlyActive_ = active;
        if (active) onTogglingOn.Invoke();
        else onTogglingOff.Invoke();
    }
    if (destroying_) {
        body->SetPosition(target);
        if (callback) callback();
        return;
    }
    Eng::Tweens::Move(*body, target, duration).SetEase(ease).OnComplete(
        [callback = std::move(callback)] {
            if (callback) callback();
        });
}

void SlideOutRectangle::SetSliderState(bool isOut, float duration, Callback callback) {
    Transition(isOut, duration, std::move(callback));
}

void SlideOutRectangle::ToggleSlider() { ToggleSliderFor(defaultToggleDuration); }

void SlideOutRectangle::ToggleSliderFor(float isOnDuration, Callback callback) {
    Eng::RectTransform* body = slidingBody.Get();
    if (!body) return;
    StopBodyTweens(false);
    // The callbacks may run after this component is gone, so they hold a reference they check
    // instead of a bare this.
    Eng::Ref<SlideOutRectangle> self(this);
    // The wait is a tween of the body too, so that the next slide or toggle cancels it.
    auto slideInLater = [self, isOnDuration, callback = std::move(callback)]() {
        SlideOutRectangle* s = self.Get();
        if (!s || !s->slidingBody.IsAlive()) return;
        // Reached when destruction completes the slide out: the body goes straight back in, with
        // no new wait left behind.
        if (s->destroying_) {
            s->Transition(false, s->defaultSlidingDuration, callback);
            return;
        }
        Eng::Tweens::DelayedCall(
            isOnDuration,
            [self, callback] {
                if (SlideOutRectangle* again = self.Get())
                    again->Transition(false, again->defaultSlidingDuration, callback);
            },
            Eng::TweenTime::Real)
            .SetTarget(*s->slidingBody);
    };
    // When already out, only the wait starts again, so a repeated toggle keeps the panel out
    // longer.
    if (isCurrentlyActive_) slideInLater();
    else Transition(true, defaultSlidingDuration, std::move(slideInLater));
}

void SlideOutRectangle::OnDestroy() {
    // Set before the tweens are completed, because their callbacks run during that call and read
    // it.
    destroying_ = true;
    StopBodyTweens(true);
}

}  // namespace Vorn::Core
