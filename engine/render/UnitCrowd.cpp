// The crowd's shared swell, squeeze and cheer.
#include "engine/render/UnitCrowd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Eng {

namespace {
// A damped spring that starts at its first swing: out (or in) at once, a smaller swing back,
// settled by kBurstDuration.
constexpr float kBurstDamping = 7.0f;
constexpr float kBurstFrequency = 11.0f;  // radians per second
constexpr float kBurstDuration = 0.7f;
// The hops grow in over the cheer's first and fade out over its last seconds, so that nobody
// leaps off or freezes in mid-air.
constexpr float kCheerFadeIn = 0.15f;
constexpr float kCheerFadeOut = 0.25f;
}  // namespace

void UnitCrowd::Burst(float strength) {
    burstStrength_ = strength;
    burstTime_ = 0.0f;
}

void UnitCrowd::Cheer(float seconds) {
    if (cheerLeft_ <= 0.0f) cheerTime_ = 0.0f;
    cheerLeft_ = std::max(0.0f, seconds);
}

void UnitCrowd::Update() {
    const float dt = static_cast<float>(Time::deltaTime());
    spread_ = 1.0f;
    if (burstTime_ >= 0.0f) {
        burstTime_ += dt;
        if (burstTime_ >= kBurstDuration) {
            burstTime_ = -1.0f;
        } else {
            // cos starts at its peak: the swing shows in the first frame after the change.
            spread_ += burstStrength_ * std::exp(-kBurstDamping * burstTime_) * std::cos(kBurstFrequency * burstTime_);
            spread_ = std::max(spread_, 0.2f);
        }
    }
    cheer_ = 0.0f;
    if (cheerLeft_ > 0.0f) {
        cheerLeft_ = std::max(0.0f, cheerLeft_ - dt);
        cheerTime_ += dt;
        cheer_ = std::min({1.0f, cheerTime_ / kCheerFadeIn, cheerLeft_ / kCheerFadeOut});
    }
}

void UnitCrowd::LateUpdate() { centre_ = transform().position(); }

}  // namespace Eng
