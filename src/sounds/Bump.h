// A pulsing scale: the object grows and shrinks back, over and over.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Vorn::Sound {

// Pulsing scales from the current scale to `scaleValue` times the unit scale in `scaleTime`
// seconds with `ease`, there and back, for ever. Stopping rewinds the pulse and sets the unit
// scale. It pulses while its object is enabled, unless `manualSwitch` is set: then only
// Enabled(true) starts it.
class Bump : public Eng::Component {
public:
    float scaleValue = 1.1f;
    float scaleTime = 0.7f;
    bool manualSwitch = false;
    Eng::Ease ease = Eng::Ease::InOutSine;

    // True starts pulsing, false stops it.
    void Enabled(bool value);
    bool IsPulsing() const { return tween_.IsActive(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void StartPulse();
    void StopPulse();

    Eng::Tween tween_;
};

}  // namespace Vorn::Sound
