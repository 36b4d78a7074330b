// The desktop's haptics: what it records and the patterns a phone's motor would make.
#include "sdk/haptics/RecordingHaptics.h"

#include <gtest/gtest.h>

#include "tests/support/EngineHarness.h"

namespace Sdk::Haptics {
namespace {

TEST(RecordingHaptics, RecordsEveryCallWithItsArgumentsAndLogsIt) {
    Eng::Testing::EngineHarness harness;
    RecordingHaptics haptics;
    haptics.PlayPreset(PresetType::Success, true, false);
    haptics.PlayTransient(0.5f, 1.0f);
    haptics.PlayContinuous(0.25f, 0.5f, 0.3f, PresetType::None);
    auto calls = haptics.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].pattern, RecordingHaptics::PresetPattern(PresetType::Success));
    EXPECT_TRUE(calls[0].fallBackToVibrate);
    EXPECT_EQ(calls[1].pattern, (std::vector<VibrationSegment>{{10, 0.5f}}));
    EXPECT_EQ(calls[2].pattern, (std::vector<VibrationSegment>{{300, 0.25f}}));
    EXPECT_TRUE(harness.capture().Contains("Haptics: preset Success, falls back to vibrate"));
    EXPECT_TRUE(harness.capture().Contains("Haptics: transient intensity 0.50 sharpness 1.00"));
    EXPECT_TRUE(harness.capture().Contains("Haptics: continuous intensity 0.25 sharpness 0.50 for 0.30 s (fallback None)"));
    haptics.Clear();
    EXPECT_EQ(haptics.callCount(), 0u);
}

TEST(RecordingHaptics, ClampsWhatADeviceCannotPlay) {
    RecordingHaptics haptics(false);
    haptics.PlayTransient(2.0f, -1.0f);
    haptics.PlayContinuous(1.0f, 0.0f, 0.0f, PresetType::None);
    haptics.PlayTransient(0.0f, 0.5f);
    auto calls = haptics.calls();
    EXPECT_FLOAT_EQ(calls[0].intensity, 1.0f);
    EXPECT_FLOAT_EQ(calls[0].sharpness, 0.0f);
    EXPECT_FLOAT_EQ(calls[1].duration, 0.001f);
    EXPECT_EQ(calls[1].pattern, (std::vector<VibrationSegment>{{1, 1.0f}}));
    EXPECT_TRUE(calls[2].pattern.empty());  // no strength, no motor
}

struct AdvancedCase {
    const char* name;
    Waveform waveform;
    bool fallback;
};

class RecordingHapticsAdvanced : public ::testing::TestWithParam<AdvancedCase> {};

TEST_P(RecordingHapticsAdvanced, PlaysTheWaveformOrElseTheFallback) {
    RecordingHaptics haptics(false);
    haptics.PlayAdvanced("{}", GetParam().waveform, -1, {}, -1, PresetType::LightImpact);
    const HapticCall call = haptics.calls().at(0);
    EXPECT_EQ(call.playedFallback, GetParam().fallback);
    if (GetParam().fallback) {
        EXPECT_EQ(call.pattern, RecordingHaptics::PresetPattern(PresetType::LightImpact));
    } else {
        ASSERT_EQ(call.pattern.size(), GetParam().waveform.timings.size());
        EXPECT_EQ(call.pattern[0].milliseconds, GetParam().waveform.timings[0]);
        EXPECT_FLOAT_EQ(call.pattern[0].amplitude, GetParam().waveform.amplitudes[0] / 255.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordingHapticsAdvanced,
                         ::testing::Values(AdvancedCase{"Playable", {{30, 20, 40}, {255, 0, 128}}, false},
                                           AdvancedCase{"Empty", {}, true},
                                           AdvancedCase{"ListsDisagree", {{30, 20}, {255}}, true},
                                           AdvancedCase{"NegativeLength", {{-5}, {100}}, true},
                                           AdvancedCase{"AmplitudeTooHigh", {{5}, {300}}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Sdk::Haptics
