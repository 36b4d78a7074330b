// A fader that hides the change of windows behind the scene's cloud transition.
#pragma once

#include <algorithm>

#include "engine/core/Object.h"
#include "src/ui/CloudsTransition.h"
#include "src/ui/UiFader.h"

namespace Vorn::Ui {

// With a cloud transition in the scene (found when the fader wakes):
//   fade in:  the window's object goes inactive, the clouds show; after `duration` seconds of
//             real time the object comes back, onFinished runs and the clouds hide;
//   fade out: the clouds show; after `duration` onFinished runs and the clouds hide.
// Without one both finish at once. The clouds are hidden at the end even when the window
// went away meanwhile.
class CloudsFader : public UiFader {
public:
    static constexpr float kMinDuration = 0.3f;
    static constexpr float kMaxDuration = 3.0f;

    float duration() const { return duration_; }
    void SetDuration(float seconds) { duration_ = std::clamp(seconds, kMinDuration, kMaxDuration); }
    CloudsTransition* clouds() const { return clouds_.Get(); }

    void FadeIn(Finished onFinished) override;
    void FadeOut(Finished onFinished) override;
    void Awake() override;

private:
    float duration_ = 1.0f;
    Eng::Ref<CloudsTransition> clouds_;
};

}  // namespace Vorn::Ui
