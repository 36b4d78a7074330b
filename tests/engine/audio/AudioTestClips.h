// Small clips made in code for the audio tests.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Eng::Audio::Testing {

// `frames` frames of the constant `value`, mono.
inline std::shared_ptr<const AudioClip> ConstantClip(int frames, float value = 0.5f, int rate = 44100) {
    return std::make_shared<const AudioClip>("constant", rate, 1, std::vector<float>(static_cast<std::size_t>(frames), value));
}

// A sine of `hz`, mono.
inline std::shared_ptr<const AudioClip> SineClip(double seconds, double hz, float amplitude = 0.5f, int rate = 44100) {
    const auto n = static_cast<std::size_t>(seconds * rate);
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return std::make_shared<const AudioClip>("sine", rate, 1, std::move(s));
}

// The left channel of interleaved stereo.
inline std::vector<float> Left(std::span<const float> stereo) {
    std::vector<float> out;
    for (std::size_t i = 0; i < stereo.size(); i += 2) out.push_back(stereo[i]);
    return out;
}

// Index of the first sample whose magnitude exceeds `threshold`, or -1.
inline long FirstAbove(std::span<const float> s, float threshold = 1e-6f) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::abs(s[i]) > threshold) return static_cast<long>(i);
    return -1;
}
// Index of the last such sample, or -1.
inline long LastAbove(std::span<const float> s, float threshold = 1e-6f) {
    for (std::size_t i = s.size(); i-- > 0;)
        if (std::abs(s[i]) > threshold) return static_cast<long>(i);
    return -1;
}

// Rising zero crossings per second over `s` at `rate`.
inline double Frequency(std::span<const float> s, int rate = 44100) {
    int crossings = 0;
    long first = -1, last = -1;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (first < 0) first = static_cast<long>(i);
            last = static_cast<long>(i);
            ++crossings;
        }
    if (crossings < 2) return 0.0;
    return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

inline double Rms(std::span<const float> s) {
    double sum = 0.0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

}  // namespace Eng::Audio::Testing
