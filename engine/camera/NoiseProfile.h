// A noise profile: the octaves of Perlin noise that shake a virtual camera, per channel.
#pragma once

#include "engine/core/Math.h"

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Eng {

struct NoiseOctave {
    float frequency = 1.0f;  // cycles per second
    float amplitude = 0.0f;  // world units for position channels, degrees for rotation ones
};

// Six channels: position along the camera's own x, y, z and rotation about them (pitch,
// yaw, roll). Each channel sums its octaves. Editors write profiles as settings assets:
//   {"name": "Shake", "position": {"x": [{"frequency": 8, "amplitude": 0.1}], "y": [...]},
//    "rotation": {"x": [...], "y": [...], "z": [...]}}
// Channels left out are still.
struct NoiseProfile {
    std::string name;
    std::array<std::vector<NoiseOctave>, 3> position;
    std::array<std::vector<NoiseOctave>, 3> rotation;

    // Throws std::invalid_argument naming the field when the JSON has the wrong shape or a
    // negative frequency.
    static NoiseProfile FromJson(const nlohmann::json& json);
    // A settings asset by resource path; null (and logged) when missing or malformed.
    static std::shared_ptr<const NoiseProfile> Load(const std::string& resourcePath);

    // The largest offset the profile can give on any channel (sum of amplitudes).
    float MaxAmplitude() const;
};

using NoiseProfilePtr = std::shared_ptr<const NoiseProfile>;

// Perlin noise in [-1, 1], smooth in `t` (periodic over 256, seamlessly), a different curve
// per `channel` and `seed`.
float PerlinChannel(double t, int channel, std::uint32_t seed);

}  // namespace Eng
