// Reading the sound records from their asset form.
#include "src/sounds/SoundData.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"

namespace Vorn::Sound {

// Fills the sound records from JSON, giving missing keys their defaults and rejecting pitches,
// volumes and vibration values that are out of range. The library finds the from_json overloads by
// argument type, so each get in the SoundSettingsData overload runs the reader of that record.
// Once filled, the records answer Pitch() and the platform defaults.
float Audio::Pitch() const { return Eng::Random::Range(minPitch, maxPitch); }

const SoundsAvailabilitySettings& SoundSettingsData::CurrentPlatformDefaultSettings() const {
#if defined(__ANDROID__)
    return androidDefaultSettings;
#else
    return iosDefaultSettings;
#endif
}

namespace {

float InRange(const nlohmann::json& j, const char* key, float fallback, float min, float max) {
    if (!j.contains(key)) return fallback;
    const float v = j.at(key).get<float>();
    // The bounds themselves pass. The negated form also rejects NaN, for which both comparisons
    // are false.
    if (!(v >= min && v <= max))
        throw std::invalid_argument(std::string("'") + key + "' is " + std::to_string(v) + ", outside [" +
                                    std::to_string(min) + ", " + std::to_string(max) + "]");
    return v;
}

AudioClipPtr Clip(const nlohmann::json& j) {
    // A missing key, a null and an empty path all mean "no clip", and no load is tried.
    if (!j.contains("clip") || j.at("clip").is_null()) return nullptr;
    const auto path = j.at("clip").get<std::string>();
    if (path.empty()) return nullptr;
    return Eng::Audio::AudioClips::Load(path);
}

}  // namespace

void from_json(const nlohmann::json& j, Audio& audio) {
    audio.clip = Clip(j);
    audio.minPitch = InRange(j, "minPitch", 1.0f, -3.0f, 3.0f);
    audio.maxPitch = InRange(j, "maxPitch", 1.0f, -3.0f, 3.0f);
    // Compared after defaults are filled in, so a single key can fail: "minPitch" 1.2 without
    // "maxPitch" is 1.2 against 1.0 and throws.
    if (audio.minPitch > audio.maxPitch)
        throw std::invalid_argument("'minPitch' is above 'maxPitch'");
    audio.volume = InRange(j, "volume", 1.0f, 0.0f, 1.0f);
}

void from_json(const nlohmann::json& j, Music& music) {
    music.clip = Clip(j);
    music.volume = InRange(j, "volume", 1.0f, 0.0f, 1.0f);
}

void from_json(const nlohmann::json& j, Vibration& vibration) {
    vibration.intensity = InRange(j, "intensity", 0.0f, 0.0f, 1.0f);
    vibration.sharpness = InRange(j, "sharpness", 0.0f, 0.0f, 1.0f);
}

void from_json(const nlohmann::json& j, ContinuousVibration& vibration) {
    // The cast selects the base record's overload; without it this function would call itself
    // without end.
    from_json(j, static_cast<Vibration&>(vibration));
    vibration.duration = InRange(j, "duration", 0.001f, 0.001f, 3600.0f);
}

void from_json(const nlohmann::json& j, AdvancedVibration& vibration) {
    vibration.AHAPFile = j.value("AHAPFile", std::string());
    // A waveform block that is absent leaves its member as it was, while an array missing from a
    // present block becomes empty.
    if (j.contains("waveFormAsset")) {
        const auto& w = j.at("waveFormAsset");
        vibration.waveFormAsset.timings = w.value("timings", std::vector<std::int64_t>{});
        vibration.waveFormAsset.amplitudes = w.value("amplitudes", std::vector<int>{});
    }
    if (j.contains("rumbleWaveFormAsset")) {
        const auto& r = j.at("rumbleWaveFormAsset");
        vibration.rumbleWaveFormAsset.timings = r.value("timings", std::vector<std::int64_t>{});
        vibration.rumbleWaveFormAsset.lowFrequencyAmplitudes = r.value("lowFrequencyAmplitudes", std::vector<float>{});
        vibration.rumbleWaveFormAsset.highFrequencyAmplitudes = r.value("highFrequencyAmplitudes", std::vector<float>{});
    }
}

void from_json(const nlohmann::json& j, SoundsAvailabilitySettings& settings) {
    settings.musicEnabled = j.value("musicEnabled", true);
    settings.soundEnabled = j.value("soundEnabled", true);
    settings.vibrationEnabled = j.value("vibrationEnabled", true);
}

void from_json(const nlohmann::json& j, SoundSettingsData& data) {
    // Members whose key is absent are not assigned, so a fresh record keeps its initial values.
    if (j.contains("iosDefaultSettings")) data.iosDefaultSettings = j.at("iosDefaultSettings").get<SoundsAvailabilitySettings>();
    if (j.contains("androidDefaultSettings"))
        data.androidDefaultSettings = j.at("androidDefaultSettings").get<SoundsAvailabilitySettings>();
    if (j.contains("music")) data.music = j.at("music").get<Music>();
    if (j.contains("tap")) data.tap = j.at("tap").get<Audio>();
    if (j.contains("tapVibro")) {
        const auto name = j.at("tapVibro").get<std::string>();
        auto type = Eng::EnumFromName<HapticType>(name);
        // An unknown name throws instead of quietly keeping the default haptic.
        if (!type) throw std::invalid_argument("'tapVibro' names no haptic type: '" + name + "'");
        data.tapVibro = *type;
    }
}

}  // namespace Vorn::Sound
