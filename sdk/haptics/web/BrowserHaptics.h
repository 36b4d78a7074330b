// The browser's haptics: the vibration call (navigator.vibrate) plays what a phone's motor
// would for each call.
#pragma once

#include <vector>

#include "sdk/haptics/RecordingHaptics.h"

namespace Sdk::Haptics {

// The motor's patterns are RecordingHaptics' (so a preset feels the same as on a phone);
// browsers cannot set a motor's strength, so any amplitude above 0 vibrates and 0 pauses.
// Browsers without vibration, and those that wait for the visitor's first touch, play nothing.
// Main thread.
class BrowserHaptics : public IHaptics {
public:
    void PlayPreset(PresetType type, bool fallBackToVibrate, bool gamepadRumble) override;
    void PlayTransient(float intensity, float sharpness) override;
    void PlayContinuous(float intensity, float sharpness, float duration, PresetType fallback) override;
    void PlayAdvanced(std::string_view ahap, const Waveform& waveform, int waveformRepeat,
                      const RumbleWaveform& rumble, int rumbleRepeat, PresetType fallback) override;

    // The vibration call's pattern for a motor pattern: milliseconds on, off, on...
    static std::vector<int> VibrationPattern(const std::vector<VibrationSegment>& pattern);

private:
    void PlayLast();

    RecordingHaptics patterns_{false};
};

}  // namespace Sdk::Haptics
