// The pose and lens a virtual camera asks for, and the curves that blend two of them.
#pragma once

#include "engine/core/Math.h"

namespace Eng {

struct CameraState {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

enum class BlendCurve { Cut, Linear, EaseIn, EaseOut, EaseInOut };

struct CameraBlendDefinition {
    BlendCurve curve = BlendCurve::EaseInOut;
    float duration = 1.0f;  // seconds; 0 cuts
};

// The curve's weight of the target at progress t in [0, 1] (clamped).
float EvaluateBlendCurve(BlendCurve curve, float t);

// Position and lens interpolate linearly, the rotation spherically, by weight w.
CameraState LerpState(const CameraState& from, const CameraState& to, float w);

}  // namespace Eng
