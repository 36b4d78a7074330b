// Reading the sound settings asset and the sound records.
#include "src/sounds/SoundData.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Sound {
namespace {

// Checks how the sound settings and vibration records are read from JSON. A document is parsed and
// then converted with get, and it is the conversion that enforces the rules: a value out of range
// throws, whereas a clip that cannot be loaded leaves a null clip and a log line. The tests that
// touch clips create an engine harness, whose capture holds the lines they check.
TEST(SoundSettingsData, TheShippedAssetNamesClipsThatLoad) {
    Eng::Testing::EngineHarness harness;
    auto data = Eng::Resources::LoadJson("Settings/SoundSettingsData")->get<MobrushSoundSettings>();
    ASSERT_TRUE(data.tap.clip);
    ASSERT_TRUE(data.music.clip);
    EXPECT_EQ(data.tapVibro, HapticType::LightImpact);
    EXPECT_TRUE(data.MusicEnabled());
    EXPECT_TRUE(data.SoundsEnabled());
    EXPECT_TRUE(data.VibrationsEnabled());
    EXPECT_FALSE(harness.capture().Contains("[error]"));
}

TEST(SoundSettingsData, ThePlatformsDefaultsAreTheIosOnesOffAndroid) {
    // Each platform block turns off a different switch, so the result shows which one was read.
    // Music off with sound on fits only the iOS block, where the missing soundEnabled stays true.
    auto data = nlohmann::json::parse(R"({"iosDefaultSettings": {"musicEnabled": false},
                                          "androidDefaultSettings": {"soundEnabled": false}})")
                    .get<SoundSettingsData>();
    EXPECT_FALSE(data.MusicEnabled());
    EXPECT_TRUE(data.SoundsEnabled());
    // Comparing addresses checks that the accessor returns the member itself and not a copy.
    EXPECT_EQ(&data.CurrentPlatformDefaultSettings(), &data.iosDefaultSettings);
}

TEST(SoundSettingsData, AClipThatCannotBeLoadedIsLoggedAndPlaysNothing) {
    Eng::Testing::EngineHarness harness;
    auto data = nlohmann::json::parse(R"({"tap": {"clip": "Sounds/missing"}, "music": {"clip": ""}})")
                    .get<SoundSettingsData>();
    EXPECT_FALSE(data.tap.clip);
    EXPECT_FALSE(data.music.clip);
    EXPECT_TRUE(harness.capture().Contains("No audio clip at the resource path Sounds/missing"));
}

// The name becomes the suffix of the generated test, so it may hold only letters and digits; json
// is the text that must be refused.
struct BadAsset {
    const char* name;
    const char* json;
};

class SoundSettingsDataRejects : public ::testing::TestWithParam<BadAsset> {};

TEST_P(SoundSettingsDataRejects, ValuesOutOfTheirRange) {
    EXPECT_ANY_THROW(nlohmann::json::parse(GetParam().json).get<SoundSettingsData>());
}

// Each entry has one fault. In MinAboveMax the fault lies in the pair: 1.2 as the minimum exceeds
// 1.1 as the maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundSettingsDataRejects,
    ::testing::Values(BadAsset{"UnknownHaptic", R"({"tapVibro": "Rumble"})"},
                      BadAsset{"PitchAboveThree", R"({"tap": {"maxPitch": 3.5}})"},
                      BadAsset{"MinAboveMax", R"({"tap": {"minPitch": 1.2, "maxPitch": 1.1}})"},
                      BadAsset{"VolumeAboveOne", R"({"music": {"volume": 1.5}})"},
                      BadAsset{"WrongType", R"({"tap": {"volume": "loud"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Audio, PitchIsDrawnBetweenBothPitchesBothIncluded) {
    // The fixed seed repeats the same draws on every run, so the checks near the ends cannot fail
    // now and then by chance.
    Eng::Random::InitState(7);
    Audio sound{nullptr, 0.5f, 1.5f, 1.0f};
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float p = sound.Pitch();
        ASSERT_GE(p, 0.5f);
        ASSERT_LE(p, 1.5f);
        low = std::min(low, p);
        high = std::max(high, p);
    }
    // An even draw over a width of 1.0 puts about 2000 * 0.01 = 20 values into the outermost
    // hundredth at each end.
    EXPECT_LT(low, 0.51f);
    EXPECT_GT(high, 1.49f);
    // Equal bounds leave a range of no width, which must give that pitch back.
    EXPECT_FLOAT_EQ((Audio{nullptr, 1.25f, 1.25f, 1.0f}.Pitch()), 1.25f);
}

TEST(ContinuousVibration, ADurationBelowAMillisecondIsRejected) {
    EXPECT_ANY_THROW(nlohmann::json::parse(R"({"duration": 0})").get<ContinuousVibration>());
    auto v = nlohmann::json::parse(R"({"intensity": 0.5, "sharpness": 0.25, "duration": 0.2})").get<ContinuousVibration>();
    EXPECT_FLOAT_EQ(v.intensity, 0.5f);
    EXPECT_FLOAT_EQ(v.duration, 0.2f);
}

TEST(AdvancedVibration, ReadsItsThreePatterns) {
    auto v = nlohmann::json::parse(R"({"AHAPFile": "{}", "waveFormAsset": {"timings": [10, 20], "amplitudes": [255, 0]},
                                       "rumbleWaveFormAsset": {"timings": [5], "lowFrequencyAmplitudes": [0.5],
                                                               "highFrequencyAmplitudes": [0.25]}})")
                 .get<AdvancedVibration>();
    // The pattern comes back as its raw text, not as parsed JSON.
    EXPECT_EQ(v.AHAPFile, "{}");
    EXPECT_EQ(v.waveFormAsset.timings, (std::vector<std::int64_t>{10, 20}));
    EXPECT_EQ(v.waveFormAsset.amplitudes, (std::vector<int>{255, 0}));
    EXPECT_EQ(v.rumbleWaveFormAsset.highFrequencyAmplitudes, (std::vector<float>{0.25f}));
}

}  // namespace
}  // namespace Vorn::Sound
