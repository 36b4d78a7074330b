// The shakes the cameras can make: a noise and how it rises, holds and falls.
#pragma once

#include <optional>

#include "engine/camera/NoiseProfile.h"
#include "src/gameplay/cameras/CameraType.h"

namespace Halvren::Mobrush::Cameras {

// The noise of a shake at its peak.
struct CameraNoise {
    float amplitudeGain = 1.0f;
    float frequencyGain = 1.0f;
    Eng::NoiseProfilePtr shakeNoise;
};

// Settings of one kind of shake: the noise rises over half of `transitionTime`, falls over
// the other half, and the camera counts as shaking for `duration` seconds more.
struct CameraShake {
    CameraShakeType type = CameraShakeType::Light;
    // None: the shake only stops the noise.
    std::optional<CameraNoise> noise;
    float transitionTime = 0.3f;
    float duration = 0.5f;
};

}  // namespace Halvren::Mobrush::Cameras
