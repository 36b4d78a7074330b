// Decibels and the mixer's groups and exposed parameters.
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace Eng::Audio {
namespace {

// One row of the table: a level in decibels and the linear factor it must give.
struct DbCase {
    const char* name;
    float decibels;
    float gain;
};

class Decibels : public ::testing::TestWithParam<DbCase> {};

// The tolerance is tight enough to tell silence from a very quiet level: at -80 dB the plain
// formula gives 1e-4, ten times the tolerance, so the test demands a true 0. A NaN result would
// fail the comparison as well.
TEST_P(Decibels, BecomeGains) {
    EXPECT_NEAR(DecibelsToGain(GetParam().decibels), GetParam().gain, 1e-5);
}

// Gain is 10^(dB / 20), so -6.0206 gives 10^-0.30103 = 0.5. The special cases depart from it: -80
// and below and NaN give 0, and 40 dB, which would be a factor of 100, is held at 10.
INSTANTIATE_TEST_SUITE_P(Cases, Decibels,
                         ::testing::Values(DbCase{"Zero", 0.0f, 1.0f}, DbCase{"MinusSix", -6.0206f, 0.5f},
                                           DbCase{"MinusTwenty", -20.0f, 0.1f}, DbCase{"PlusSix", 6.0206f, 2.0f},
                                           DbCase{"JustAboveSilence", -79.9f, 1.0116e-4f},
                                           DbCase{"Silence", -80.0f, 0.0f}, DbCase{"BelowSilence", -144.0f, 0.0f},
                                           DbCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           DbCase{"CappedAbove", 40.0f, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Zero and negative gains have no logarithm, so both must give the silence level instead of minus
// infinity or NaN.
TEST(Decibels, GainsBecomeDecibelsDownToSilence) {
    EXPECT_NEAR(GainToDecibels(0.5f), -6.0206f, 1e-3);
    EXPECT_FLOAT_EQ(GainToDecibels(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(GainToDecibels(0.0f), kSilenceDecibels);
    EXPECT_FLOAT_EQ(GainToDecibels(-1.0f), kSilenceDecibels);
}

// Parents are listed before their children. "Music" has no volume and so stays at 0 dB, while each
// exposed name differs from its group's name only in case, which lets the tests show that the two
// are kept apart.
const char* kAsset = R"({
  "groups": [{"name": "Master", "volume": -6.0206},
             {"name": "Music", "parent": "Master"},
             {"name": "Sound", "parent": "Master", "volume": -6.0206}],
  "exposed": {"music": "Music", "sound": "Sound"}})";

TEST(AudioMixer, ExposedParametersSetTheirGroupsVolumesInDecibels) {
    auto mixer = AudioMixer::FromJson("GameMixer", nlohmann::json::parse(kAsset));
    EXPECT_EQ(mixer->name(), "GameMixer");
    ASSERT_EQ(mixer->groupCount(), 3u);
    // The lookups are dereferenced without a check, so both names must exist in kAsset.
    const int music = *mixer->FindGroup("Music");
    const int sound = *mixer->FindGroup("Sound");
    // Gains multiply up to the root: Music is 1 x 0.5 and Sound is 0.5 x 0.5 = 0.25.
    EXPECT_NEAR(mixer->EffectiveGain(music), 0.5f, 1e-5);
    EXPECT_NEAR(mixer->EffectiveGain(sound), 0.25f, 1e-5);

    // Silencing one group must leave its sibling alone. The parameter reads back as the -80 dB
    // that was set, although the gain drops to exactly 0.
    EXPECT_TRUE(mixer->SetFloat("music", -80.0f));
    EXPECT_FLOAT_EQ(*mixer->GetFloat("music"), -80.0f);
    EXPECT_FLOAT_EQ(mixer->EffectiveGain(music), 0.0f);
    EXPECT_NEAR(mixer->EffectiveGain(sound), 0.25f, 1e-5);

    EXPECT_FALSE(mixer->SetFloat("Music", 0.0f));  // group names are not parameters
    // "volume" is a field of the asset, not an exposed name, so no value comes back.
    EXPECT_FALSE(mixer->GetFloat("volume"));
    EXPECT_EQ(mixer->exposedParameters(), (std::vector<std::string>{"music", "sound"}));
}

TEST(AudioMixer, GroupsOfAMixerAreFoundByName) {
    auto mixer = AudioMixer::FromJson("m", nlohmann::json::parse(kAsset));
    EXPECT_TRUE(AudioMixerGroup::Of(mixer, "Sound"));
    EXPECT_FALSE(AudioMixerGroup::Of(mixer, "Voices"));
    // Asking without a mixer gives an empty group, just as an unknown name does.
    EXPECT_FALSE(AudioMixerGroup::Of(nullptr, "Sound"));
}

// The assets must be valid JSON with wrong content. A syntax error would throw from the parser and
// pass the test without reaching FromJson.
struct BadMixer {
    const char* name;
    const char* asset;
};

class AudioMixerRejects : public ::testing::TestWithParam<BadMixer> {};

TEST_P(AudioMixerRejects, AMalformedAsset) {
    // Accepts any exception type, because the refusal matters here and not its kind.
    EXPECT_ANY_THROW(AudioMixer::FromJson("m", nlohmann::json::parse(GetParam().asset)));
}

// Each asset breaks one rule. The second "A" has a parent so that only its name is at fault, and
// "B" names a parent that does exist but comes later in the list, so groups must follow their
// parents.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioMixerRejects,
    ::testing::Values(BadMixer{"NoGroups", R"({"groups": []})"}, BadMixer{"NoGroupList", R"({})"},
                      BadMixer{"DuplicateGroup", R"({"groups": [{"name": "A"}, {"name": "A", "parent": "A"}]})"},
                      BadMixer{"ParentListedLater", R"({"groups": [{"name": "A"}, {"name": "B", "parent": "C"}, {"name": "C", "parent": "A"}]})"},
                      BadMixer{"RootWithParent", R"({"groups": [{"name": "A", "parent": "B"}]})"},
                      BadMixer{"ParameterOfNoGroup", R"({"groups": [{"name": "A"}], "exposed": {"x": "B"}})"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Eng::Audio
