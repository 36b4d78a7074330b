// Recording haptics calls and the patterns they make.
#include "sdk/haptics/RecordingHaptics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace Sdk::Haptics {

namespace {

// Turns haptics calls into the vibration a motor would make and keeps them in a list. Each Play
// method fills a local HapticCall, derives its pattern from the arguments or from PresetPattern,
// and moves it into Record, which writes the log line and appends to calls_ under mutex_. Only the
// list needs the lock, so a call is built and described outside it. Numbers are repaired while
// waveforms are not: Unit forces a value into 0 to 1 and turns NaN or an infinity into 0, whereas
// Playable accepts or refuses a waveform as a whole.
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string Name(PresetType type) {
    // A value without a listed name, such as 42 cast to the enum, is shown as "preset 42", so the
    // log line still tells which one was asked for.
    auto name = Eng::EnumToName(type);
    return name ? std::string(*name) : "preset " + std::to_string(static_cast<int>(type));
}

// A waveform the motor can play: lists of one length, at least one segment, no negative
// length, amplitudes within 0 to 255.
bool Playable(const Waveform& w) {
    // The lengths are compared first because the loop reads both lists with one index.
    if (w.timings.empty() || w.timings.size() != w.amplitudes.size()) return false;
    for (std::size_t i = 0; i < w.timings.size(); ++i)
        if (w.timings[i] < 0 || w.amplitudes[i] < 0 || w.amplitudes[i] > 255) return false;
    return true;
}

}  // namespace

std::vector<VibrationSegment> RecordingHaptics::PresetPattern(PresetType type) {
    // Each pair is milliseconds and strength, and strength 0 is a gap. Success is 20 ms at half
    // strength, a 60 ms gap and 40 ms at full strength, 120 ms in all.
    switch (type) {
        case PresetType::Selection: return {{10, 0.3f}};
        case PresetType::Success: return {{20, 0.5f}, {60, 0.0f}, {40, 1.0f}};
        case PresetType::Warning: return {{40, 1.0f}, {80, 0.0f}, {20, 0.5f}};
        case PresetType::Failure: return {{40, 0.7f}, {40, 0.0f}, {40, 0.7f}, {40, 0.0f}, {60, 1.0f}};
        case PresetType::LightImpact: return {{20, 0.4f}};
        case PresetType::MediumImpact: return {{25, 0.7f}};
        case PresetType::HeavyImpact: return {{30, 1.0f}};
        case PresetType::RigidImpact: return {{10, 1.0f}};
        case PresetType::SoftImpact: return {{40, 0.3f}};
        case PresetType::None: return {};
    }
    // Reached only by a value that is no enumerator; like None, it vibrates nothing.
    return {};
}

void RecordingHaptics::PlayPreset(PresetType type, bool fallBackToVibrate, bool gamepadRumble) {
    HapticCall call;
    call.kind = HapticKind::Preset;
    call.preset = type;
    call.fallBackToVibrate = fallBackToVibrate;
    call.gamepadRumble = gamepadRumble;
    call.pattern = PresetPattern(type);
    Record(std::move(call));
}

void RecordingHaptics::PlayTransient(float intensity, float sharpness) {
    HapticCall call;
    call.kind = HapticKind::Transient;
    call.intensity = Unit(intensity);
    call.sharpness = Unit(sharpness);
    // A sharper tap is shorter: 30 ms when dull, 10 ms when sharp.
    const auto ms = static_cast<std::int64_t>(std::lround(30.0 - 20.0 * call.sharpness));
    // With sharpness 0.25 the tap lasts 30 - 20 * 0.25 = 25 ms. Intensity 0 leaves the pattern
    // empty, but the call is still recorded.
    if (call.intensity > 0.0f) call.pattern = {{ms, call.intensity}};
    Record(std::move(call));
}

void RecordingHaptics::PlayContinuous(float intensity, float sharpness, float duration, PresetType fallback) {
    HapticCall call;
    call.kind = HapticKind::Continuous;
    call.preset = fallback;
    call.intensity = Unit(intensity);
    call.sharpness = Unit(sharpness);
    // The finite test comes before the lower bound because std::max would let NaN through, and
    // neither NaN nor an infinity has a meaningful result in the llround below.
    call.duration = std::isfinite(duration) ? std::max(duration, 0.001f) : 0.001f;
    // A duration of 0.25 s becomes one segment of 250 ms.
    if (call.intensity > 0.0f)
        call.pattern = {{std::max<std::int64_t>(1, std::llround(call.duration * 1000.0)), call.intensity}};
    Record(std::move(call));
}

void RecordingHaptics::PlayAdvanced(std::string_view ahap, const Waveform& waveform, int waveformRepeat,
                                    const RumbleWaveform& rumble, int rumbleRepeat, PresetType fallback) {
    HapticCall call;
    call.kind = HapticKind::Advanced;
    call.preset = fallback;
    call.ahap = std::string(ahap);
    call.waveform = waveform;
    call.waveformRepeat = waveformRepeat;
    call.rumble = rumble;
    call.rumbleRepeat = rumbleRepeat;
    // The motor here is a phone's: it plays the Android waveform, or the fallback when the
    // waveform is unusable.
    if (Playable(waveform)) {
        // Android's 0 to 255 is scaled to the pattern's 0 to 1, so 51 becomes 0.2. The repeat
        // index is only recorded; the pattern holds a single pass.
        for (std::size_t i = 0; i < waveform.timings.size(); ++i)
            call.pattern.push_back({waveform.timings[i], static_cast<float>(waveform.amplitudes[i]) / 255.0f});
    } else {
        call.playedFallback = true;
        call.pattern = PresetPattern(fallback);
    }
    Record(std::move(call));
}

std::string HapticCall::Describe() const {
    switch (kind) {
        case HapticKind::Preset:
            return "Haptics: preset " + Name(preset) + (fallBackToVibrate ? ", falls back to vibrate" : "") +
                   (gamepadRumble ? ", rumbles the gamepad" : "");
        case HapticKind::Transient:
            return "Haptics: transient intensity " + Number(intensity) + " sharpness " + Number(sharpness);
        case HapticKind::Continuous:
            return "Haptics: continuous intensity " + Number(intensity) + " sharpness " + Number(sharpness) +
                   " for " + Number(duration) + " s (fallback " + Name(preset) + ")";
        case HapticKind::Advanced: {
            // Only sizes are printed for the waveform, the rumble and the AHAP text, so the line
            // stays short however long the patterns are.
            std::string text = "Haptics: advanced pattern, waveform of " + std::to_string(waveform.timings.size()) +
                               " segments, rumble of " + std::to_string(rumble.timings.size()) + " segments, AHAP of " +
                               std::to_string(ahap.size()) + " characters";
            if (playedFallback) text += "; the waveform is unusable, played the fallback " + Name(preset);
            return text;
        }
    }
    return "Haptics: ?";
}

void RecordingHaptics::Record(HapticCall call) {
    // The description has to be made before the move below, which takes the call's strings and
    // lists away.
    if (logCalls_) Eng::Log::Info(call.Describe());
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<HapticCall> RecordingHaptics::calls() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so the caller can walk it while other threads go on
    // recording.
    return calls_;
}

std::size_t RecordingHaptics::callCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void RecordingHaptics::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace Sdk::Haptics
