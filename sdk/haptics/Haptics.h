// The haptics library's contract: preset, transient, continuous and advanced haptics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"

namespace Sdk::Haptics {

// The presets every device plays.
enum class PresetType : std::int32_t {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,
};

// An Android vibration waveform: segment lengths in milliseconds and, per segment, an
// amplitude from 0 (off) to 255.
struct Waveform {
    std::vector<std::int64_t> timings;
    std::vector<int> amplitudes;
};

// A gamepad rumble waveform: segment lengths in milliseconds and the amplitudes (0 to 1) of
// the low- and the high-frequency motor per segment.
struct RumbleWaveform {
    std::vector<std::int64_t> timings;
    std::vector<float> lowFrequencyAmplitudes;
    std::vector<float> highFrequencyAmplitudes;
};

// How a platform plays haptics. The game reaches it through this interface only, so that each
// platform brings its own (the desktop's stand-in records; a browser's would vibrate).
// Main thread.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    // A preset. `fallBackToVibrate`: a device without haptics plays a plain vibration instead;
    // `gamepadRumble`: also rumble a connected gamepad.
    virtual void PlayPreset(PresetType type, bool fallBackToVibrate, bool gamepadRumble) = 0;
    // One short tap of `intensity` and `sharpness` (both 0 to 1).
    virtual void PlayTransient(float intensity, float sharpness) = 0;
    // A haptic of `intensity` and `sharpness` held for `duration` seconds; a device that
    // cannot hold one plays `fallback` instead.
    virtual void PlayContinuous(float intensity, float sharpness, float duration, PresetType fallback) = 0;
    // A pattern given for every platform at once: the iOS pattern text (AHAP, JSON), the
    // Android waveform repeated from segment `waveformRepeat` (-1: once) and the gamepad
    // rumble repeated from `rumbleRepeat`; a device that can play none of them plays
    // `fallback`.
    virtual void PlayAdvanced(std::string_view ahap, const Waveform& waveform, int waveformRepeat,
                              const RumbleWaveform& rumble, int rumbleRepeat, PresetType fallback) = 0;
};

}  // namespace Sdk::Haptics

template <>
struct Eng::EnumNames<Sdk::Haptics::PresetType> {
    static constexpr std::pair<Sdk::Haptics::PresetType, std::string_view> kNames[] = {
        {Sdk::Haptics::PresetType::Selection, "Selection"},       {Sdk::Haptics::PresetType::Success, "Success"},
        {Sdk::Haptics::PresetType::Warning, "Warning"},           {Sdk::Haptics::PresetType::Failure, "Failure"},
        {Sdk::Haptics::PresetType::LightImpact, "LightImpact"},   {Sdk::Haptics::PresetType::MediumImpact, "MediumImpact"},
        {Sdk::Haptics::PresetType::HeavyImpact, "HeavyImpact"},   {Sdk::Haptics::PresetType::RigidImpact, "RigidImpact"},
        {Sdk::Haptics::PresetType::SoftImpact, "SoftImpact"},     {Sdk::Haptics::PresetType::None, "None"},
    };
};
