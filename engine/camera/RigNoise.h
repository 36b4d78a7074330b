// Multi-channel Perlin noise on a virtual camera: the shake its profile describes, scaled by
// an amplitude gain and sped up by a frequency gain.
#pragma once

#include "engine/camera/NoiseProfile.h"
#include "engine/core/Component.h"

namespace Eng {

// Put it on a RigCamera's object; the camera adds its offsets to the pose it reports (the
// offsets are in the camera's own axes). A gain of 0 (or no profile) means no shake.
class RigNoise : public Component {
public:
    const NoiseProfilePtr& profile() const { return profile_; }
    void SetProfile(NoiseProfilePtr profile) { profile_ = std::move(profile); }
    float amplitudeGain() const { return amplitudeGain_; }
    void SetAmplitudeGain(float value) { amplitudeGain_ = value; }
    float frequencyGain() const { return frequencyGain_; }
    void SetFrequencyGain(float value) { frequencyGain_ = value; }
    void SetSeed(std::uint32_t seed) { seed_ = seed; }

    // Moves the noise on by `deltaSeconds` and recomputes the offsets.
    // NOTE: the frequency gain scales how fast the noise's own clock runs rather than the
    // time itself, so changing it (a tween) never makes the shake jump.
    void Advance(float deltaSeconds);
    Vec3 positionOffset() const { return positionOffset_; }
    Vec3 rotationOffset() const { return rotationOffset_; }  // degrees: pitch, yaw, roll

    void Awake() override;

private:
    NoiseProfilePtr profile_;
    float amplitudeGain_ = 1.0f;
    float frequencyGain_ = 1.0f;
    std::uint32_t seed_ = 0;
    double noiseTime_ = 0.0;
    Vec3 positionOffset_{0.0f};
    Vec3 rotationOffset_{0.0f};
};

}  // namespace Eng
