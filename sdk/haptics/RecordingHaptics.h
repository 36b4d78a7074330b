// The desktop's haptics: no motor, so every call is checked, turned into the vibration a
// phone's motor would make, recorded and written to the log.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/haptics/Haptics.h"

namespace Sdk::Haptics {

// A stretch of the motor's pattern: `amplitude` 0 is a pause, 1 full strength.
struct VibrationSegment {
    std::int64_t milliseconds = 0;
    float amplitude = 0.0f;
    friend bool operator==(const VibrationSegment&, const VibrationSegment&) = default;
};

enum class HapticKind { Preset, Transient, Continuous, Advanced };

// One call as it was made, with what the motor would do for it.
struct HapticCall {
    HapticKind kind = HapticKind::Preset;
    // The preset played; for continuous and advanced calls the fallback asked for.
    PresetType preset = PresetType::None;
    float intensity = 0.0f;  // transient and continuous, clamped to [0, 1]
    float sharpness = 0.0f;
    float duration = 0.0f;   // continuous, seconds
    bool fallBackToVibrate = false;
    bool gamepadRumble = false;
    std::string ahap;        // advanced
    Waveform waveform;
    int waveformRepeat = -1;
    RumbleWaveform rumble;
    int rumbleRepeat = -1;
    // Advanced: the waveform could not be played (empty, or its lists disagree), so the
    // fallback preset was.
    bool playedFallback = false;
    // What the motor does, once through.
    std::vector<VibrationSegment> pattern;

    // The call in one line, as the log shows it.
    std::string Describe() const;
};

// Thread-safe. Arguments out of range are clamped as a device does (intensity and sharpness
// to [0, 1], a continuous duration to at least 1 ms); they are recorded as played.
class RecordingHaptics : public IHaptics {
public:
    // `logCalls`: write every call to the log at info level ("Haptics: ...").
    explicit RecordingHaptics(bool logCalls = true) : logCalls_(logCalls) {}

    void PlayPreset(PresetType type, bool fallBackToVibrate, bool gamepadRumble) override;
    void PlayTransient(float intensity, float sharpness) override;
    void PlayContinuous(float intensity, float sharpness, float duration, PresetType fallback) override;
    void PlayAdvanced(std::string_view ahap, const Waveform& waveform, int waveformRepeat,
                      const RumbleWaveform& rumble, int rumbleRepeat, PresetType fallback) override;

    // Every call so far, oldest first.
    std::vector<HapticCall> calls() const;
    std::size_t callCount() const;
    void Clear();

    // The motor's pattern of a preset (empty for None).
    static std::vector<VibrationSegment> PresetPattern(PresetType type);

private:
    void Record(HapticCall call);

    bool logCalls_;
    mutable std::mutex mutex_;
    std::vector<HapticCall> calls_;
};

}  // namespace Sdk::Haptics
