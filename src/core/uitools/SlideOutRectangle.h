// A panel that slides out of (and back into) its place along one direction.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace Vorn::Core {

enum class SlidingDirection : std::int32_t { Upside = 0, Downside = 1, Left = 2, Right = 3 };

// When created, the travel is the body's height (up, down) or width (left, right) in world
// units times `normalizedSlidingPart`, along the direction; the place laid out in the scene is
// the start state's place (out when `isActiveAtStartup`, else in). Out is half the travel
// beyond the middle of the travel, in half the travel before it, each pushed further by
// `additionalSlideValue` along the direction. Every slide first stops the body's running
// tweens; a change of state runs `onTogglingOn` (out) or `onTogglingOff` (in) as the slide
// begins. Slides run on game time with `ease`; the waits of ToggleSliderFor are real time.
// When the component is destroyed its tweens jump to their end, a pending return of
// ToggleSliderFor included (the panel is back in and the callback has run).
class SlideOutRectangle : public Eng::Component {
public:
    using Callback = std::function<void()>;

    Eng::Ref<Eng::RectTransform> slidingBody;
    SlidingDirection slidingDirection = SlidingDirection::Upside;
    bool isActiveAtStartup = false;
    float defaultSlidingDuration = 1.0f;
    float defaultToggleDuration = 2.5f;
    float normalizedSlidingPart = 1.0f;
    float additionalSlideValue = 0.0f;
    Eng::Ease ease = Eng::Ease::OutQuint;
    Eng::UiEvent<> onTogglingOn;
    Eng::UiEvent<> onTogglingOff;

    bool IsCurrentlyOut() const { return isCurrentlyActive_; }
    Eng::Vec3 transitionVector() const { return transition_; }
    Eng::Vec3 slidingAnchor() const { return anchor_; }

    // Out for the default toggle duration, then back in.
    void ToggleSlider();
    // Out: back in after `isOnDuration` seconds, then the callback. In: out, wait
    // `isOnDuration` seconds, back in, then the callback.
    void ToggleSliderFor(float isOnDuration, Callback callback = {});
    void SetSliderState(bool isOut) { SetSliderState(isOut, defaultSlidingDuration, {}); }
    void SetSliderState(bool isOut, float duration, Callback callback = {});

    void Awake() override;
    void OnDestroy() override;

private:
    Eng::Vec3 Direction() const;
    void Transition(bool active, float duration, Callback callback);
    void StopBodyTweens(bool complete);

    bool isCurrentlyActive_ = false;
    // Set while the component is destroyed: slides then jump to their end at once, since no
    // tween may be left behind that this component's callbacks would have to finish.
    bool destroying_ = false;
    Eng::Vec3 transition_{0.0f};
    Eng::Vec3 anchor_{0.0f};
};

}  // namespace Vorn::Core
