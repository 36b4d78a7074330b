// The easing formulas.
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Eng {

namespace {

// Turns progress t into an eased value by closed formulas, keeping no state between calls.
// Evaluate first resolves the optional parameters to usable numbers, then switches on the curve,
// leaving the longer shapes to the helpers above it. OutElastic and InBounce are mirrors, 1 - f(1
// - t), and in-out curves join two half-size halves at 0.5. Evaluate does not clamp t, so keeping
// it in range is up to the caller.
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness that meet at height 1. n is d squared, so the first reaches 1
// at t = 1/d; the added constants are the low points of the later arcs. At t = 0.5 the second arc
// gives 0.015625 + 0.75 = 0.765625. Changing one constant alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic with amplitude a (at least 1) and period p, the classic parametrisation.
float InElastic(float t, float a, float p) {
    // The formula would leave a residue of up to a * 2^-10 at t = 0, so both ends are returned
    // exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s;
    // asin needs an argument of at most 1, so a smaller amplitude is raised to 1; p / 4 is what
    // the other branch gives for a = 1.
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
}

float OutElastic(float t, float a, float p) { return 1.0f - InElastic(1.0f - t, a, p); }

float InOutPower(float t, float power) {
    // With power 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? std::pow(2.0f, power - 1.0f) * std::pow(t, power)
                    : 1.0f - std::pow(-2.0f * t + 2.0f, power) / 2.0f;
}

// A triangle wave of `flashes` half-waves: 0 -> 1 -> 0 -> ... ending at 1 for odd counts.
float Flash(float t, float flashes) {
    // A whole count of at least 1 makes the wave end on a peak or at zero. With 3, t = 0.4 gives u
    // = 1.2, so k = 1 is a falling half-wave and the result is 0.8.
    const int n = std::max(1, static_cast<int>(std::lround(flashes)));
    if (t >= 1.0f) return n % 2 == 1 ? 1.0f : 0.0f;
    const float u = t * static_cast<float>(n);
    const int k = static_cast<int>(std::floor(u));
    const float f = u - static_cast<float>(k);
    return k % 2 == 0 ? f : 1.0f - f;
}

}  // namespace

float Evaluate(Ease ease, float t, EaseParameters parameters) {
    // One field serves as overshoot, amplitude or flash count, so each use has its own default.
    // Zero counts as set: it makes InBack a plain cubic.
    const float overshoot =
        parameters.overshootOrAmplitude >= 0.0f ? parameters.overshootOrAmplitude : 1.70158f;
    const float amplitude =
        parameters.overshootOrAmplitude >= 0.0f ? parameters.overshootOrAmplitude : 1.0f;
    // Zero falls back too, because the elastic formula divides by the period.
    const float period = parameters.period > 0.0f ? parameters.period : 0.3f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad: return InOutPower(t, 2.0f);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return InOutPower(t, 3.0f);
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart: return InOutPower(t, 4.0f);
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint: return InOutPower(t, 5.0f);
        case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        // max keeps a t past 1 from handing sqrt a negative number, which would give NaN.
        case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc: return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
        case Ease::InOutCirc:
            return t < 0.5f
                       ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                       : (std::sqrt(std::max(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) +
                          1.0f) / 2.0f;
        case Ease::InBack: return (overshoot + 1.0f) * t * t * t - overshoot * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (overshoot + 1.0f) * u * u * u + overshoot * u * u;
        }
        case Ease::InOutBack: {
            const float c = overshoot * 1.525f;
            return t < 0.5f
                       ? (std::pow(2.0f * t, 2.0f) * ((c + 1.0f) * 2.0f * t - c)) / 2.0f
                       : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c + 1.0f) * (t * 2.0f - 2.0f) + c) +
                          2.0f) / 2.0f;
        }
        case Ease::InElastic: return InElastic(t, amplitude, period);
        case Ease::OutElastic: return OutElastic(t, amplitude, period);
        case Ease::InOutElastic:
            // The in-out form spreads the same period over each half.
            return t < 0.5f ? InElastic(2.0f * t, amplitude, period * 1.5f) / 2.0f
                            : 0.5f + OutElastic(2.0f * t - 1.0f, amplitude, period * 1.5f) / 2.0f;
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Flash:
            return Flash(t, parameters.overshootOrAmplitude >= 0.0f
                                ? parameters.overshootOrAmplitude
                                : 3.0f);
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

std::string_view ToString(Ease ease) {
    // Indexed by the enumerator's number, so the order must match the enum in Ease.h.
    static constexpr std::string_view kNames[] = {
        "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",     "OutQuad",
        "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",    "OutQuart",
        "InOutQuart", "InQuint",   "OutQuint",     "InOutQuint", "InExpo",     "OutExpo",
        "InOutExpo", "InCirc",     "OutCirc",      "InOutCirc",  "InBack",     "OutBack",
        "InOutBack", "InElastic",  "OutElastic",   "InOutElastic", "InBounce", "OutBounce",
        "InOutBounce", "Flash"};
    const auto index = static_cast<std::size_t>(ease);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

}  // namespace Eng
