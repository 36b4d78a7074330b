// The records of sound and haptics: sound effects, music, vibrations, and the settings asset
// that gives the defaults and the game's own sounds.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "sdk/haptics/Haptics.h"

namespace Vorn::Sound {

using AudioClipPtr = std::shared_ptr<const Eng::Audio::AudioClip>;
using HapticType = Sdk::Haptics::PresetType;

// A sound effect.
struct Audio {
    AudioClipPtr clip;
    float minPitch = 1.0f;  // [-3, 3]
    float maxPitch = 1.0f;  // [-3, 3]
    float volume = 1.0f;    // [0, 1]

    // A uniformly random pitch between minPitch and maxPitch, both included.
    float Pitch() const;
};

struct Music {
    AudioClipPtr clip;
    float volume = 1.0f;  // [0, 1]
};

struct Vibration {
    float intensity = 0.0f;  // [0, 1]
    float sharpness = 0.0f;  // [0, 1]
};

struct ContinuousVibration : Vibration {
    float duration = 0.001f;  // seconds, at least 0.001
};

struct AdvancedVibration {
    std::string AHAPFile;  // the iOS haptic pattern's text
    Sdk::Haptics::Waveform waveFormAsset;
    Sdk::Haptics::RumbleWaveform rumbleWaveFormAsset;
};

struct SoundsAvailabilitySettings {
    bool musicEnabled = true;
    bool soundEnabled = true;
    bool vibrationEnabled = true;
};

// The editor-made asset, read from JSON. Clips are named by resource path ("Sounds/tap");
// one that cannot be loaded is logged and left empty, which plays nothing.
//   {"iosDefaultSettings": {"musicEnabled": true, "soundEnabled": true, "vibrationEnabled": true},
//    "androidDefaultSettings": {...},
//    "music": {"clip": "Sounds/music_loop", "volume": 0.6},
//    "tap": {"clip": "Sounds/tap", "minPitch": 0.95, "maxPitch": 1.05, "volume": 1},
//    "tapVibro": "LightImpact"}
struct SoundSettingsData {
    // Default settings
    SoundsAvailabilitySettings iosDefaultSettings;
    SoundsAvailabilitySettings androidDefaultSettings;
    // Music
    Music music;
    // Tap
    Audio tap;
    HapticType tapVibro = HapticType::LightImpact;

    virtual ~SoundSettingsData() = default;

    // The Android defaults on Android, the iOS ones on every other platform.
    const SoundsAvailabilitySettings& CurrentPlatformDefaultSettings() const;
    bool MusicEnabled() const { return CurrentPlatformDefaultSettings().musicEnabled; }
    bool SoundsEnabled() const { return CurrentPlatformDefaultSettings().soundEnabled; }
    bool VibrationsEnabled() const { return CurrentPlatformDefaultSettings().vibrationEnabled; }
};

// The game's asset type; it adds nothing.
struct MobrushSoundSettings : SoundSettingsData {};

// Missing keys keep their defaults; values of the wrong type, pitches outside [-3, 3],
// volumes or vibration values outside [0, 1], a duration below 0.001 s or an unknown haptic
// type name throw (nlohmann's errors or std::invalid_argument naming the key).
void from_json(const nlohmann::json& j, Audio& audio);
void from_json(const nlohmann::json& j, Music& music);
void from_json(const nlohmann::json& j, Vibration& vibration);
void from_json(const nlohmann::json& j, ContinuousVibration& vibration);
void from_json(const nlohmann::json& j, AdvancedVibration& vibration);
void from_json(const nlohmann::json& j, SoundsAvailabilitySettings& settings);
void from_json(const nlohmann::json& j, SoundSettingsData& data);

}  // namespace Vorn::Sound
