// Haptics through the browser's vibration call.
#include "sdk/haptics/web/BrowserHaptics.h"

#include <emscripten.h>

namespace Sdk::Haptics {

namespace {

// Plays haptics through navigator.vibrate, letting RecordingHaptics work out the motor pattern
// first. Each Play method forwards to patterns_; PlayLast then takes the newest recorded call,
// flattens it with VibrationPattern and passes the numbers to JavaScript. There the pointer is a
// byte address while HEAP32 counts 4-byte integers, hence the shift by 2.
EM_JS(void, mobrush_vibrate, (const int* pattern, int count), {
    if (!navigator.vibrate) return;
    var list = [];
    for (var i = 0; i < count; ++i) list.push(HEAP32[(pattern >> 2) + i]);
    navigator.vibrate(list);
});

}  // namespace

std::vector<int> BrowserHaptics::VibrationPattern(const std::vector<VibrationSegment>& pattern) {
    std::vector<int> list;
    bool on = true;  // the call's pattern starts with a vibration
    for (const VibrationSegment& segment : pattern) {
        if (segment.milliseconds <= 0) continue;
        const bool vibrating = segment.amplitude > 0.0f;
        // The leading 0 stands for an empty vibration, so that a pause can come first. Segments of
        // 60 ms off, 20 ms on and 30 ms on give 0, 60, 50: neighbours of the same state are added
        // together.
        if (list.empty() && !vibrating) list.push_back(0);
        else if (!list.empty() && vibrating == on) {
            list.back() += static_cast<int>(segment.milliseconds);
            continue;
        }
        list.push_back(static_cast<int>(segment.milliseconds));
        on = vibrating;
    }
    // A trailing pause vibrates nothing; nor does a pattern of pauses only.
    if (!list.empty() && !on) list.pop_back();
    if (list.size() == 1 && list[0] == 0) list.clear();
    return list;
}

void BrowserHaptics::PlayLast() {
    const auto calls = patterns_.calls();
    // Emptied after each call, so the record does not grow while the game runs.
    patterns_.Clear();
    if (calls.empty()) return;
    const std::vector<int> list = VibrationPattern(calls.back().pattern);
    if (!list.empty()) mobrush_vibrate(list.data(), static_cast<int>(list.size()));
}

void BrowserHaptics::PlayPreset(PresetType type, bool fallBackToVibrate, bool gamepadRumble) {
    patterns_.PlayPreset(type, fallBackToVibrate, gamepadRumble);
    PlayLast();
}

void BrowserHaptics::PlayTransient(float intensity, float sharpness) {
    patterns_.PlayTransient(intensity, sharpness);
    PlayLast();
}

void BrowserHaptics::PlayContinuous(float intensity, float sharpness, float duration, PresetType fallback) {
    patterns_.PlayContinuous(intensity, sharpness, duration, fallback);
    PlayLast();
}

void BrowserHaptics::PlayAdvanced(std::string_view ahap, const Waveform& waveform, int waveformRepeat,
                                  const RumbleWaveform& rumble, int rumbleRepeat, PresetType fallback) {
    patterns_.PlayAdvanced(ahap, waveform, waveformRepeat, rumble, rumbleRepeat, fallback);
    PlayLast();
}

}  // namespace Sdk::Haptics
