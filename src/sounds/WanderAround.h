// Moves and turns its object gently around its place with smooth noise.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Vorn::Sound {

// Each axis i moves within +-amplitude_i: amplitude_i * (1 - 2 * N(t * TimeScale + Offset,
// c_i)) with N the noise of PerlinNoise.h, t the game time, c = (0, 5, 10). The motion is
// applied after every frame's updates around a remembered start pose; when something else has
// moved the object since (its local position or angles differ from what this component set),
// the start pose is taken again from where the object now is, so the wandering follows that
// movement instead of pulling the object back.
class WanderAround : public Eng::Component {
public:
    bool isWorking = false;
    Eng::Vec3 TranslateAmplitude{0.2f, 0.2f, 0.2f};
    Eng::Vec3 RotateAmplitude{7.0f, 5.0f, 7.0f};  // degrees
    float TimeScale = 0.1f;
    float Offset = 0.0f;

    // Re-initialises (new offset, start pose from the current pose) and starts.
    void StartWandering();
    void StopWandering();
    Eng::Vec3 OriginalPosition() const { return startPosition_; }
    Eng::Vec3 OriginalRotation() const { return startAngles_; }

    // The noise vector for an amplitude at game time t.
    Eng::Vec3 Noise(const Eng::Vec3& amplitude, double t) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Initialise();

    Eng::Vec3 startPosition_{0.0f};
    Eng::Vec3 lastPosition_{0.0f};
    Eng::Vec3 startAngles_{0.0f};
    Eng::Vec3 lastAngles_{0.0f};
};

}  // namespace Vorn::Sound
