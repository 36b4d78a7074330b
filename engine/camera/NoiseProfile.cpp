// Noise profiles from settings assets, and the Perlin noise behind them (stb_perlin).
#include "engine/camera/NoiseProfile.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>
#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Eng {

namespace {

// A missing axis gives an empty list, which later sums to no movement. Keys left out of an octave
// fall back to frequency 1 and amplitude 0, so an octave without an amplitude is silent.
std::vector<NoiseOctave> ReadChannel(const nlohmann::json& group, const char* groupName, const char* axis) {
    std::vector<NoiseOctave> octaves;
    if (!group.contains(axis)) return octaves;
    const std::string where = std::string(groupName) + "." + axis;
    const auto& list = group.at(axis);
    if (!list.is_array()) throw std::invalid_argument("Noise profile: " + where + " must be a list");
    for (const auto& item : list) {
        if (!item.is_object()) throw std::invalid_argument("Noise profile: " + where + " holds a non-object");
        NoiseOctave o;
        o.frequency = item.value("frequency", 1.0f);
        o.amplitude = item.value("amplitude", 0.0f);
        // Zero passes: such an octave holds one constant offset instead of moving.
        if (o.frequency < 0.0f) throw std::invalid_argument("Noise profile: " + where + " has a negative frequency");
        octaves.push_back(o);
    }
    return octaves;
}

}  // namespace

NoiseProfile NoiseProfile::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("Noise profile must be a JSON object");
    NoiseProfile p;
    p.name = json.value("name", std::string());
    static const char* axes[3] = {"x", "y", "z"};
    // A group left out keeps its three channels empty. The group's name doubles as the JSON key
    // and the prefix of error messages.
    for (const char* group : {"position", "rotation"}) {
        if (!json.contains(group)) continue;
        const auto& g = json.at(group);
        if (!g.is_object()) throw std::invalid_argument(std::string("Noise profile: ") + group + " must be an object");
        auto& channels = std::string(group) == "position" ? p.position : p.rotation;
        for (int i = 0; i < 3; ++i) channels[i] = ReadChannel(g, group, axes[i]);
    }
    return p;
}

// Turns each failure into a log line and a null pointer, so a bad asset leaves a camera without
// shake instead of throwing into the game. Catching std::exception covers both the shape errors of
// FromJson and the JSON library's own type errors.
std::shared_ptr<const NoiseProfile> NoiseProfile::Load(const std::string& resourcePath) {
    try {
        const auto json = Resources::LoadJson(resourcePath);
        if (!json) {
            Log::Error("<color=red>Noise profile not found: " + resourcePath + "</color>");
            return nullptr;
        }
        auto profile = std::make_shared<NoiseProfile>(FromJson(*json));
        if (profile->name.empty()) profile->name = resourcePath;
        return profile;
    } catch (const std::exception& e) {
        Log::Error("<color=red>Noise profile " + resourcePath + ": " + e.what() + "</color>");
        return nullptr;
    }
}

// Octaves within a channel add up, so their absolute amplitudes are summed: 0.1 and -0.05 give
// 0.15. Channels are not added together, only the largest counts, and position units and degrees
// are compared as bare numbers. The gain set on RigNoise is not included.
float NoiseProfile::MaxAmplitude() const {
    float best = 0.0f;
    for (const auto* group : {&position, &rotation}) {
        for (const auto& channel : *group) {
            float sum = 0.0f;
            for (const NoiseOctave& o : channel) sum += std::abs(o.amplitude);
            best = std::max(best, sum);
        }
    }
    return best;
}

float PerlinChannel(double t, int channel, std::uint32_t seed) {
    // Each channel and seed walks its own line through the 3-D noise, off the lattice so it
    // never sits on a zero of the gradient grid. The noise wraps at 256 along x, so reducing
    // the time keeps float precision over hours of play without a seam.
    const float x = static_cast<float>(std::fmod(t, 256.0));
    // The step between channels keeps their lines apart: channel 0 lies at y = 0.37, channel 1 at
    // 17.68. RigNoise uses channels 0 to 5.
    const float y = 17.31f * static_cast<float>(channel) + 0.37f;
    // The remainder keeps z below 800, where a float still resolves the fraction well. Seeds that
    // differ by a multiple of 251 therefore share a curve, such as 0 and 251.
    const float z = static_cast<float>(seed % 251u) * 3.173f + 0.71f;
    const float v = stb_perlin_noise3(x, y, z, 256, 0, 0);
    // MaxAmplitude counts on this bound, as it takes each octave to reach its amplitude at most.
    return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace Eng
