// A fader that pops the window in with a bounce and fades it out, over a canvas group.
#pragma once

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "src/ui/UiFader.h"

namespace Vorn::Ui {

// Fade in: the object is activated, grows from `scale` times its size to its size over `time`
// (out-back) and its group's opacity goes from 0 to 1 over 0.1 s; finished when the growth
// ends. Fade out: shrinks to 0.9 times its size and fades from 1 to 0 over 0.15 s; finished
// when the opacity fade ends, and never once the component is gone. The size is the object's
// scale when the fader wakes; the group is the object's CanvasGroup, added then if missing. A
// fade started while another runs replaces it.
class BumpCrossFader : public UiFader {
public:
    static constexpr float kFadeInAlphaTime = 0.1f;
    static constexpr float kFadeOutTime = 0.15f;
    static constexpr float kFadeOutScale = 0.9f;

    float scale() const { return scale_; }
    void SetScale(float value) { scale_ = std::clamp(value, 0.1f, 1.0f); }
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = std::clamp(seconds, 0.1f, 1.0f); }
    Eng::CanvasGroup* group() const { return group_.Get(); }

    void FadeIn(Finished onFinished) override;
    void FadeOut(Finished onFinished) override;
    void Awake() override;

private:
    void StopRunning();

    float scale_ = 0.8f;
    float time_ = 0.2f;
    Eng::Vec3 size_{1.0f};
    Eng::Ref<Eng::CanvasGroup> group_;
    Eng::Tween scaling_;
    Eng::Tween fading_;
};

}  // namespace Vorn::Ui
