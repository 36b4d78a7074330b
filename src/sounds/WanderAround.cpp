// Noise-driven wandering of an object around its place.
#include "src/sounds/WanderAround.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "src/sounds/PerlinNoise.h"

namespace Vorn::Sound {

Eng::Vec3 WanderAround::Noise(const Eng::Vec3& amplitude, double t) const {
    const float s = static_cast<float>(t) * TimeScale + Offset;
    constexpr float kSecond[3] = {0.0f, 5.0f, 10.0f};
    Eng::Vec3 out;
    for (int i = 0; i < 3; ++i) out[i] = amplitude[i] * (1.0f - 2.0f * PerlinNoise(s, kSecond[i]));
    return out;
}

void WanderAround::Initialise() {
    // A value in [0, 1): a whole number of millionths below one.
    Offset = static_cast<float>(Eng::Random::Range(0, 1000000)) / 1000000.0f * 1000.0f;
    const double t = Eng::Time::time();
    Eng::Transform& tr = transform();
    startPosition_ = tr.localPosition() - Noise(TranslateAmplitude, t);
    lastPosition_ = startPosition_;
    startAngles_ = tr.localEulerAngles() - Noise(RotateAmplitude, t);
    lastAngles_ = startAngles_;
}

void WanderAround::Awake() { Initialise(); }

void WanderAround::StartWandering() {
    Initialise();
    isWorking = true;
}

void WanderAround::StopWandering() { isWorking = false; }

void WanderAround::OnDestroy() { isWorking = false; }

void WanderAround::LateUpdate() {
    if (!isWorking) return;
    const double t = Eng::Time::time();
    Eng::Transform& tr = transform();

    const Eng::Vec3 move = Noise(TranslateAmplitude, t);
    if (tr.localPosition() != lastPosition_) startPosition_ = tr.localPosition() - move;
    tr.SetLocalPosition(startPosition_ + move);
    lastPosition_ = tr.localPosition();

    // Angles are compared with what the transform gives back after the last write (a
    // rotation does not keep the exact angles it was given), so only a real outside turn
    // counts as one.
    const Eng::Vec3 turn = Noise(RotateAmplitude, t);
    if (tr.localEulerAngles() != lastAngles_) startAngles_ = tr.localEulerAngles() - turn;
    tr.SetLocalEulerAngles(startAngles_ + turn);
    lastAngles_ = tr.localEulerAngles();
}

}  // namespace Vorn::Sound
