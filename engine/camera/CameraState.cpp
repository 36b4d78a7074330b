// Blend curves and state interpolation.
#include "engine/camera/CameraState.h"

#include <algorithm>

namespace Eng {

float EvaluateBlendCurve(BlendCurve curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case BlendCurve::Cut: return 1.0f;
        case BlendCurve::Linear: return t;
        case BlendCurve::EaseIn: return t * t * t;
        case BlendCurve::EaseOut: {
            const float u = 1.0f - t;
            // EaseIn mirrored: at t = 0.5 this gives 1 - 0.125 = 0.875, where EaseIn gives 0.125.
            return 1.0f - u * u * u;
        }
        case BlendCurve::EaseInOut:
            // The two halves meet at t = 0.5: 4 * 0.125 is 0.5, and below u is 1, giving 1 - 0.5.
            if (t < 0.5f) return 4.0f * t * t * t;
            {
                const float u = -2.0f * t + 2.0f;
                return 1.0f - u * u * u * 0.5f;
            }
    }
    return t;
}

// The weight is not clamped here, so callers keep it in [0, 1]. The slerp takes the shorter way
// round.
CameraState LerpState(const CameraState& from, const CameraState& to, float w) {
    CameraState s;
    s.position = glm::mix(from.position, to.position, w);
    s.rotation = glm::slerp(from.rotation, to.rotation, w);
    s.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * w;
    return s;
}

}  // namespace Eng
