// Camera noise: gains, bounds, repeatability, frequency without jumps, profiles from JSON.
#include "engine/camera/RigNoise.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Steps RigNoise components by hand with Advance and checks their offsets against a known profile,
// then checks how profiles are read from JSON and from assets. Shake() builds that profile: two
// octaves on position y, whose amplitudes add up to 0.25, and one on rotation z with 1.5. Make()
// gives a component its own copy of the profile and a seed, so two components made with one seed
// differ only in what a test changes.
std::shared_ptr<NoiseProfile> Shake() {
    auto p = std::make_shared<NoiseProfile>();
    p->position[1] = {{2.0f, 0.2f}, {7.0f, 0.05f}};
    p->rotation[2] = {{3.0f, 1.5f}};
    return p;
}

class RigNoiseTest : public ::testing::Test {
protected:
    RigNoise& Make(std::uint32_t seed) {
        RigNoise& n = GameObject::Create("noise").AddComponent<RigNoise>();
        n.SetProfile(Shake());
        n.SetSeed(seed);
        return n;
    }
    Testing::EngineHarness harness;
};

TEST_F(RigNoiseTest, StaysWithinTheProfilesAmplitudeTimesTheGain) {
    RigNoise& n = Make(3);
    n.SetAmplitudeGain(2.0f);
    float largest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        n.Advance(1.0f / 60.0f);
        // Position y is bounded by (0.2 + 0.05) * 2 = 0.5, and rotation z by 1.5 * 2 = 3.
        EXPECT_LE(std::abs(n.positionOffset().y), 0.5f + 1e-5f);
        EXPECT_LE(std::abs(n.rotationOffset().z), 3.0f + 1e-5f);
        EXPECT_EQ(n.positionOffset().x, 0.0f);  // channels without octaves stay still
        largest = std::max(largest, std::abs(n.positionOffset().y));
    }
    EXPECT_GT(largest, 0.1f);
    // The largest channel counts, here rotation z, not the sum over the channels, which would be
    // 1.75.
    EXPECT_FLOAT_EQ(Shake()->MaxAmplitude(), 1.5f);
}

TEST_F(RigNoiseTest, ZeroGainOrNoProfileIsStill) {
    RigNoise& n = Make(3);
    n.SetAmplitudeGain(0.0f);
    n.Advance(0.3f);
    EXPECT_EQ(n.positionOffset(), Vec3(0.0f));
    n.SetAmplitudeGain(1.0f);
    n.SetProfile(nullptr);
    n.Advance(0.3f);
    EXPECT_EQ(n.rotationOffset(), Vec3(0.0f));
}

TEST_F(RigNoiseTest, SameSeedSameShakeAndFrequencyGainSpeedsItUp) {
    RigNoise& a = Make(11);
    RigNoise& b = Make(11);
    RigNoise& fast = Make(11);
    fast.SetFrequencyGain(2.0f);
    // In each round a and b advance by the same two steps of 0.05 s, while fast takes one step at
    // double speed. All three have then covered 0.1 s of noise.
    for (int i = 0; i < 20; ++i) {
        a.Advance(0.05f);
        b.Advance(0.05f);
        b.Advance(0.05f);
        fast.Advance(0.05f);
        a.Advance(0.05f);
        EXPECT_EQ(a.positionOffset(), b.positionOffset());
        // Near and not equal, because fast reaches the same point through different float
        // arithmetic.
        EXPECT_NEAR(fast.positionOffset().y, a.positionOffset().y, 1e-5f);
    }
    RigNoise& other = Make(12);
    other.Advance(1.0f);
    RigNoise& same = Make(11);
    same.Advance(1.0f);
    EXPECT_NE(other.positionOffset().y, same.positionOffset().y);
}

TEST_F(RigNoiseTest, ChangingTheFrequencyGainDoesNotJump) {
    RigNoise& n = Make(5);
    n.Advance(10.0f);
    const float before = n.positionOffset().y;
    // If the gain scaled the whole elapsed time, the noise would leap from 10 s to 80 s. It may
    // act on later steps alone, and this one covers 1e-4 * 8 s of noise.
    n.SetFrequencyGain(8.0f);
    n.Advance(1e-4f);
    EXPECT_NEAR(n.positionOffset().y, before, 0.01f);
}

TEST(NoiseProfile, ReadsChannelsFromJson) {
    const auto json = nlohmann::json::parse(R"({"name": "Heavy",
        "position": {"x": [{"frequency": 4, "amplitude": 0.3}], "z": [{"amplitude": 0.1}]},
        "rotation": {"y": [{"frequency": 2.5, "amplitude": 1}]}})");
    const NoiseProfile p = NoiseProfile::FromJson(json);
    EXPECT_EQ(p.name, "Heavy");
    ASSERT_EQ(p.position[0].size(), 1u);
    EXPECT_FLOAT_EQ(p.position[0][0].frequency, 4.0f);
    // The z octave in the text gives no frequency.
    EXPECT_FLOAT_EQ(p.position[2][0].frequency, 1.0f);  // default
    EXPECT_TRUE(p.position[1].empty());
    EXPECT_FLOAT_EQ(p.rotation[1][0].amplitude, 1.0f);
}

TEST(NoiseProfile, RefusesMalformedProfilesNamingTheField) {
    const char* bad[] = {
        R"([1, 2])",
        R"({"position": [1]})",
        R"({"position": {"x": 3}})",
        R"({"rotation": {"y": [5]}})",
        R"({"position": {"x": [{"frequency": -1}]}})",
    };
    for (const char* text : bad) {
        EXPECT_THROW(NoiseProfile::FromJson(nlohmann::json::parse(text)), std::invalid_argument) << text;
    }
    try {
        // The loop above already requires this text to throw; here the message must name the
        // channel.
        NoiseProfile::FromJson(nlohmann::json::parse(R"({"position": {"x": [{"frequency": -1}]}})"));
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("position.x"), std::string::npos);
    }
}

TEST(NoiseProfile, MissingAssetLoadsAsNullAndIsLogged) {
    Testing::EngineHarness harness;
    EXPECT_EQ(NoiseProfile::Load("Settings/NoSuchNoise"), nullptr);
    EXPECT_TRUE(harness.capture().Contains("Noise profile not found: Settings/NoSuchNoise"));
}

}  // namespace
}  // namespace Eng
