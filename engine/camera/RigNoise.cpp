// Evaluating the noise profile's channels.
#include "engine/camera/RigNoise.h"

namespace Eng {

void RigNoise::Awake() {
    // Zero stands for "not set". A nonzero seed given before Awake is kept, otherwise the instance
    // id varies the curve between components.
    if (seed_ == 0) seed_ = static_cast<std::uint32_t>(instanceId());
}

void RigNoise::Advance(float deltaSeconds) {
    // The clock runs on even without a profile or amplitude, and the offsets are cleared first so
    // that no old shake lingers after the early return.
    noiseTime_ += static_cast<double>(deltaSeconds) * frequencyGain_;
    positionOffset_ = rotationOffset_ = Vec3(0.0f);
    if (!profile_ || amplitudeGain_ == 0.0f) return;
    const double t = noiseTime_;
    for (int axis = 0; axis < 3; ++axis) {
        float p = 0.0f, r = 0.0f;
        for (const NoiseOctave& o : profile_->position[axis]) {
            p += o.amplitude * PerlinChannel(t * o.frequency, axis, seed_);
        }
        for (const NoiseOctave& o : profile_->rotation[axis]) {
            // Channels 3 to 5, so a rotation axis does not copy the position axis of the same
            // index.
            r += o.amplitude * PerlinChannel(t * o.frequency, 3 + axis, seed_);
        }
        positionOffset_[axis] = p * amplitudeGain_;
        rotationOffset_[axis] = r * amplitudeGain_;
    }
}

}  // namespace Eng
