// The drift's sines.
#include "engine/camera/RigDrift.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Eng {

void RigDrift::OnEnable() {
    time_ = 0.0;
    positionOffset_ = Vec3(0.0f);
    rotationOffset_ = Vec3(0.0f);
}

void RigDrift::Advance(float deltaSeconds) {
    time_ += std::max(0.0f, deltaSeconds);
    const double w = 2.0 * std::numbers::pi / std::max(0.1, static_cast<double>(period));
    // Periods in ratios no small fractions reach; every axis starts at 0 (sin(0)).
    auto sway = [&](double ratio) { return static_cast<float>(std::sin(w * ratio * time_)); };
    const float ease = easeIn > 0.0f ? static_cast<float>(std::min(1.0, time_ / easeIn)) : 1.0f;
    const float e = ease * ease * (3.0f - 2.0f * ease);
    positionOffset_ = e * positionAmplitude * Vec3(sway(1.0), sway(0.77), sway(0.61));
    rotationOffset_ = e * rotationAmplitude * Vec3(sway(0.83), sway(0.53), sway(1.13));
}

}  // namespace Eng
