// Pulsing scale.
#include "src/sounds/Bump.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"

namespace Vorn::Sound {

// Drives one endless yoyo scale tween, started by enabling or by request.
void Bump::Enabled(bool value) {
    if (value) StartPulse();
    else StopPulse();
}

void Bump::OnEnable() {
    if (!manualSwitch) StartPulse();
}

void Bump::OnDisable() { StopPulse(); }

void Bump::StartPulse() {
    // Ending the earlier tween first keeps a repeated start from leaving two on the same scale.
    tween_.Kill();
    tween_ = Eng::Tweens::Scale(transform(), Eng::kVec3One * scaleValue, scaleTime)
                 .SetEase(ease)
                 .SetLoops(-1, Eng::LoopType::Yoyo);
}

void Bump::StopPulse() {
    // Disabling an object that never pulsed leaves its scale alone.
    if (!tween_.IsActive()) return;
    tween_.Rewind();
    tween_.Kill();
    transform().SetLocalScale(Eng::kVec3One);
}

}  // namespace Vorn::Sound
