// The revive step of the ProcessFail flow: no offer on the tutorial, a refusal fails the
// level, a revive cancels the run and play goes on.
#include "src/levels/revive/ReviveCommand.h"

#include <gtest/gtest.h>

#include "tests/src/levels/revive/ReviveWorld.h"

namespace Halvren::LevelBased {
namespace {

using Core::Advertising::AdWatchResult;
using Testing::ReviveWorld;

// Fires ProcessFail in a running level and follows the revive step both ways: on to LevelFailing,
// or to a cancelled run after which play goes on. ReviveWorld starts on level 2 unless a test
// names another, and level 1 gets no offer. The signal counters are taken before ProcessFail is
// fired, so that an immediate LevelFailing is counted too. The window is looked for after a frame
// has run.
TEST(ReviveCommand, OnTheTutorialLevelProcessFailFailsAtOnceWithoutAWindow) {
    ReviveWorld revive(1);
    auto failing = revive.world.Count<LevelFailing>();
    revive.world.Fire(ProcessFail{});
    EXPECT_EQ(*failing, 1);
    revive.world.harness.RunFrames(2);
    EXPECT_EQ(revive.window(), nullptr);
}

TEST(ReviveCommand, ARefusalGoesOnToLevelFailing) {
    ReviveWorld revive;
    auto failing = revive.world.Count<LevelFailing>();
    revive.world.Fire(ProcessFail{});
    revive.world.harness.RunFrames(1);
    ASSERT_NE(revive.window(), nullptr);
    // The flow waits for the window's outcome, so nothing has failed while the offer is open.
    EXPECT_EQ(*failing, 0);
    revive.window()->Refuse();
    EXPECT_EQ(*failing, 1);
    EXPECT_EQ(revive.window(), nullptr);  // closing
    EXPECT_TRUE(revive.playTime().IsPaused());
    // The test settings put LevelFailDelay at 0.5 seconds, and 0.6 gets past it.
    revive.world.harness.AdvanceSeconds(0.6);
    EXPECT_NE(revive.world.Open<LevelFailedWindow>(), nullptr);
}

TEST(ReviveCommand, AWatchedAdCancelsTheRunAndTheGamePlayTimeRunsAgain) {
    ReviveWorld revive;
    auto failing = revive.world.Count<LevelFailing>();
    revive.world.Fire(ProcessFail{});
    revive.world.harness.RunFrames(1);
    ASSERT_NE(revive.window(), nullptr);
    EXPECT_TRUE(revive.playTime().IsPaused());
    const float before = revive.playTime().Time();

    revive.window()->reviveButton->Press();
    // The press merely requests the ad. The revive itself hangs on the answer given next.
    ASSERT_EQ(revive.advertiser->shownPlacements, std::vector<std::string>{"Revive"});
    revive.advertiser->Answer(AdWatchResult::Watched);
    EXPECT_EQ(revive.window(), nullptr);
    EXPECT_FALSE(revive.playTime().IsPaused());
    // Five seconds outlast the three-second countdown and the fail delay together, so a countdown
    // left running would have failed the level by now.
    revive.RunSeconds(5.0);
    EXPECT_EQ(*failing, 0);
    EXPECT_EQ(revive.world.Open<LevelFailedWindow>(), nullptr);
    EXPECT_GT(revive.playTime().Time(), before + 4.9f);
    EXPECT_EQ(revive.world.state(), LevelState::Started);
}

}  // namespace
}  // namespace Halvren::LevelBased
