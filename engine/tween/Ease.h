// Easing curves: how a tween's progress maps to its value.
#pragma once

#include <string_view>

namespace Eng {

// The standard curves. Each maps progress 0 to 0 and 1 to 1 (Flash with an even number of
// flashes ends at 0); Back and Elastic leave [0, 1] on the way.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash,
};

// Parameters of the curves that have them; a value left at its default means the curve's
// usual one: Back overshoot 1.70158; Elastic amplitude 1 and period 0.3; Flash 3 flashes.
struct EaseParameters {
    float overshootOrAmplitude = -1.0f;  // < 0: the curve's default
    float period = -1.0f;                // <= 0: the curve's default
};

// `t` is the progress in [0, 1].
float Evaluate(Ease ease, float t, EaseParameters parameters = {});

std::string_view ToString(Ease ease);

inline constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
    Ease::OutCirc,   Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce, Ease::Flash,
};

}  // namespace Eng
