// A crowd's answers on a short track built from the game's content: swelling, squeezing and
// puffing at gates, popping its label, keeping still through the fight, cheering when it wins;
// and the game playing the same with or without any of it.
#include "content/gameplay/CrowdFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/GlowPanel.h"
#include "tests/content/gameplay/FeelTrack.h"

namespace Mobrush::Content::Gameplay {
namespace {

using namespace Halvren::Mobrush;
using Choices::Operation;

using Testing::Track;

Eng::UnitCrowd& CrowdOf(Characters::CharacterView& view) { return *view.root->gameObject().GetComponent<Eng::UnitCrowd>(); }
CrowdFeel& FeelOf(Characters::CharacterView& view) { return *view.gameObject().GetComponent<CrowdFeel>(); }

TEST(CrowdFeel, AGainSwellsTheCrowdWithSparksALossSqueezesItWithAPuffAndTheLabelPops) {
    Track track;
    GateContent gain;  // the player's lane: +8 and nothing taken
    gain.playerPositive = {Operation::Plus, 8};
    gain.playerNegative = {Operation::Subtract, 0};
    GateContent loss;  // then nothing given and 6 taken
    loss.playerPositive = {Operation::Plus, 0};
    loss.playerNegative = {Operation::Subtract, 6};
    Assembly::MobrushLevel& level = track.Place(12, {{3.0f, gain}, {7.0f, loss}}, 30.0f);
    Characters::CharacterView& player = *level.Player();
    Eng::UnitCrowd& crowd = CrowdOf(player);
    CrowdFeel& feel = FeelOf(player);
    EXPECT_FLOAT_EQ(crowd.spread(), 1.0f);
    track.world.StartLevel();

    ASSERT_TRUE(track.world.harness.RunUntil([&] { return track.Count(CharacterType::Player) == 20; }, 400));
    track.world.harness.RunFrames(1);
    EXPECT_GT(crowd.spread(), 1.1f);
    EXPECT_GT(feel.labelPop->currentScaleOffset(), 0.0f);
    ASSERT_GT(feel.puff->particleCount(), 0u);
    EXPECT_EQ(feel.puff->particles().front().color, feel.sparkColour);
    // The slots of the pair the crowd ran through flash.
    auto& pair = *level.GateContainer->GateViews[0]->playerBoosterPair;
    EXPECT_GT(pair.positiveBooster->gameObject().GetComponentInChildren<Eng::GlowPanel>()->flash(), 0.5f);

    ASSERT_TRUE(track.world.harness.RunUntil([&] { return track.Count(CharacterType::Player) == 14; }, 400));
    track.world.harness.RunFrames(1);
    EXPECT_LT(crowd.spread(), 0.9f);
    EXPECT_EQ(feel.puff->particles().back().color, feel.puffColour);
    // The bot's crowd, through its own lane's +5 and -5, shows its own change only.
    track.world.harness.RunFrames(60);
    EXPECT_FLOAT_EQ(crowd.spread(), 1.0f);
}

TEST(CrowdFeel, TheFightDoesNotSqueezeTheCrowdsAndOnlyTheWinnerCheers) {
    Track track;
    GateContent even;  // both lanes untouched
    even.playerPositive = even.botPositive = {Operation::Plus, 0};
    even.playerNegative = even.botNegative = {Operation::Subtract, 0};
    // 10 meet 7: the player's crowd wins with 3.
    Assembly::MobrushLevel& level = track.Place(10, {{3.0f, even}}, 8.0f);
    // The bot's count set to 7 before the run, as a gate would.
    track.world.container->Resolve<Characters::IUnitCountProvider>()->Take(track.world.levels->level->Bot(), 3);
    Eng::UnitCrowd& player = CrowdOf(*level.Player());
    Eng::UnitCrowd& bot = CrowdOf(*level.Bot());
    track.world.harness.RunFrames(60);
    track.world.StartLevel();
    ASSERT_TRUE(track.world.harness.RunUntil([&] { return track.Fired("LevelFinish"); }, 1500));
    float widest = 0.0f, narrowest = 2.0f;
    ASSERT_TRUE(track.world.harness.RunUntil(
        [&] {
            for (const Eng::UnitCrowd* c : {&player, &bot}) {
                widest = std::max(widest, c->spread());
                narrowest = std::min(narrowest, c->spread());
            }
            return track.Fired("LevelCompleting");
        },
        2500));
    EXPECT_FLOAT_EQ(widest, 1.0f);
    EXPECT_FLOAT_EQ(narrowest, 1.0f);
    ASSERT_EQ(track.Count(CharacterType::Player), 3);
    track.world.harness.RunFrames(1);
    EXPECT_TRUE(player.cheering());
    EXPECT_FALSE(bot.cheering());
    // The wiped-out crowd's label is gone; the winner's stays.
    EXPECT_FALSE(FeelOf(*level.Bot()).labelPop->gameObject().activeSelf());
    EXPECT_TRUE(FeelOf(*level.Player()).labelPop->gameObject().activeSelf());
    track.world.harness.RunFrames(static_cast<int>(FeelOf(*level.Player()).cheerSeconds / Eng::Time::deltaTime()) + 2);
    EXPECT_FALSE(player.cheering());
}

TEST(CrowdFeel, TheStrengthOfASwellOrSqueezeFollowsTheShareOfTheCrowdThatChanged) {
    struct Case {
        std::int32_t amount, countAfter;
        float expected;
    };
    for (const Case c : {Case{10, 20, 0.45f}, Case{1, 101, 0.1233f}, Case{-10, 10, -0.285f}, Case{-5, 0, -0.45f},
                         Case{40, 40, 0.45f}, Case{0, 12, 0.0f}}) {
        EXPECT_NEAR(CrowdFeel::BurstStrength(c.amount, c.countAfter), c.expected, 1e-3f) << c.amount << " " << c.countAfter;
    }
}

// What one run of a track leaves: both counts, where the player's crowd stands, and the next
// draw of the game's random source.
struct Outcome {
    int player = 0, bot = 0;
    float playerZ = 0.0f;
    float nextRandom = 0.0f;
};

Outcome Play(bool withFeel) {
    Track track;
    GateContent gate;
    gate.playerPositive = {Operation::Multiply, 3};
    gate.playerNegative = {Operation::Divide, 2};
    gate.botPositive = {Operation::Plus, 9};
    gate.botNegative = {Operation::Subtract, 4};
    Eng::Random::InitState(1234);
    Assembly::MobrushLevel& level = track.Place(14, {{3.0f, gate}, {7.0f, gate}}, 14.0f);
    if (!withFeel) {
        for (Characters::CharacterView* view : {level.Player().Get(), level.Bot().Get()}) {
            Eng::DestroyImmediate(FeelOf(*view));
            Eng::DestroyImmediate(CrowdOf(*view));
        }
    }
    track.world.StartLevel();
    track.world.harness.RunUntil([&] { return track.Fired("LevelCompleting") || track.Fired("LevelFailing"); }, 3000);
    track.world.harness.RunFrames(30);
    Outcome out;
    out.player = track.Count(CharacterType::Player);
    out.bot = track.Count(CharacterType::Bot);
    out.playerZ = level.Player()->root->position().z;
    out.nextRandom = Eng::Random::Value();
    return out;
}

TEST(CrowdFeel, TheGamePlaysTheSameWithOrWithoutIt) {
    const Outcome with = Play(true);
    const Outcome without = Play(false);
    EXPECT_GT(with.player + with.bot, 0);
    EXPECT_EQ(with.player, without.player);
    EXPECT_EQ(with.bot, without.bot);
    EXPECT_FLOAT_EQ(with.playerZ, without.playerZ);
    EXPECT_FLOAT_EQ(with.nextRandom, without.nextRandom);
}

}  // namespace
}  // namespace Mobrush::Content::Gameplay
