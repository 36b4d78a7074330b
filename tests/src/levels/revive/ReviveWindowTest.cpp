// The revive window: its countdown in game time, the revive button, and what each ad result
// does to the countdown.
#include "src/levels/revive/ReviveWindow.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/src/levels/revive/ReviveWorld.h"

namespace Halvren::LevelBased {
namespace {

using Core::Advertising::AdWatchResult;
using Testing::ReviveWorld;

// Offers the revive and runs the frame in which the window starts.
ReviveWindow& Offer(ReviveWorld& revive) {
    revive.world.Fire(ProcessFail{});
    revive.world.harness.RunFrames(1);
    // The reference is valid while the window exists. Tests that run past a refusal keep an
    // Eng::Ref in its place.
    return *revive.window();
}

// A window that refused is closing, and soon gone.
bool Refused(const Eng::Ref<ReviveWindow>& window) { return !window || window->IsClosing(); }

TEST(ReviveWindow, ThreeSecondsCountDown3_2_1AndTheFillEmptiesThenItRefuses) {
    ReviveWorld revive;
    auto failing = revive.world.Count<LevelFailing>();
    // Taken before the offer, so the measured time includes the frame that opens the window. The
    // tolerance of 0.05 below is three frames at 60 a second.
    const double start = Eng::Time::time();
    ReviveWindow& started = Offer(revive);
    Eng::Ref<ReviveWindow> window(&started);
    // What the window showed when it refused (it is gone soon after).
    double refusedAt = -1.0;
    bool timeUp = false;
    float lastFill = -1.0f;
    started.Closing().AddListener([&] {
        refusedAt = Eng::Time::time() - start;
        timeUp = window->IsTimeUp();
        lastFill = window->fillImage->fillAmount();
    });
    std::vector<std::string> shown;
    std::vector<float> fills;
    // The loop ends at the refusal. The limit of 400 frames, well over six seconds, stops it if
    // the window does not refuse.
    for (int frame = 0; frame < 400 && refusedAt < 0.0; ++frame) {
        const std::string label = window->secondsLabel->text();
        // A label is noted when it differs from the one before, which shrinks some 180 frames to
        // the three numbers.
        if (shown.empty() || shown.back() != label) shown.push_back(label);
        fills.push_back(window->fillImage->fillAmount());
        revive.world.harness.RunFrames(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    ASSERT_FALSE(fills.empty());
    // The first reading comes after about one frame of the 180, when roughly 0.99 of the fill is
    // left.
    EXPECT_GT(fills.front(), 0.98f);
    // Sorted when read from the back means that the fill does not rise from one frame to the next.
    // Equal neighbours are allowed.
    EXPECT_TRUE(std::is_sorted(fills.rbegin(), fills.rend()));
    EXPECT_NEAR(refusedAt, 3.0, 0.05);
    EXPECT_TRUE(timeUp);
    EXPECT_EQ(lastFill, 0.0f);
    EXPECT_EQ(*failing, 1);
}

TEST(ReviveWindow, TheCountdownRunsOnGameTime) {
    ReviveWorld revive;
    // RunSeconds runs 60 frames a second whatever the time scale, so at half speed its 5.0 seconds
    // are 300 frames but half the game time.
    revive.world.harness.engine().timeState().timeScale = 0.5;
    Eng::Ref<ReviveWindow> window(Offer(revive));
    revive.RunSeconds(5.0);  // 2.5 s of game time
    ASSERT_FALSE(Refused(window));
    // Half a second is left and the label reads 1, so the seconds are rounded up.
    EXPECT_EQ(window->secondsLabel->text(), "1");
    // Another 1.1 seconds add 0.55 of game time, which brings the sum to 3.05 and past the end.
    revive.RunSeconds(1.1);
    EXPECT_TRUE(Refused(window));
}

TEST(ReviveWindow, WithoutARewardedVideoPressingReviveDisablesTheButtonAndTheCountdownGoesOn) {
    ReviveWorld revive;
    revive.advertiser->rewardedReady = false;
    Eng::Ref<ReviveWindow> window(Offer(revive));
    revive.RunSeconds(1.0);
    const float left = window->time;
    window->reviveButton->Press();
    // No show was requested, so there is no answer to wait for and the countdown must not stop.
    EXPECT_TRUE(revive.advertiser->shownPlacements.empty());
    EXPECT_FALSE(window->reviveButton->interactable());
    revive.RunSeconds(1.0);
    ASSERT_FALSE(Refused(window));
    EXPECT_NEAR(window->time, left - 1.0f, 0.02f);
    // With the two seconds before, this makes 3.2, past the three of the countdown.
    revive.RunSeconds(1.2);
    EXPECT_TRUE(Refused(window));
}

// Every answer but Watched gives the countdown back where the press stopped it.
class ReviveWindowUnwatched : public ::testing::TestWithParam<AdWatchResult> {};

TEST_P(ReviveWindowUnwatched, TheCountdownResumesFromTheTimeLeftAndTheButtonFollowsTheAd) {
    ReviveWorld revive;
    auto failing = revive.world.Count<LevelFailing>();
    Eng::Ref<ReviveWindow> window(Offer(revive));
    revive.RunSeconds(1.0);
    window->reviveButton->Press();
    // Read after the press, when the countdown already stands still. That is why the check after
    // the wait can ask for exactly this value.
    const float left = window->time;
    EXPECT_FALSE(window->reviveButton->interactable());
    ASSERT_EQ(revive.advertiser->pending.size(), 1u);

    // The ad is on screen far longer than the countdown had left: the window waits for it.
    revive.RunSeconds(5.0);
    ASSERT_FALSE(Refused(window));
    EXPECT_EQ(window->time, left);

    // The flag changes before the answer, because the button's state is decided when the answer
    // comes in.
    revive.advertiser->rewardedReady = false;
    revive.advertiser->Answer(GetParam());
    EXPECT_FALSE(window->reviveButton->interactable());  // no ad now
    revive.RunSeconds(1.0);
    ASSERT_FALSE(Refused(window));
    EXPECT_NEAR(window->time, left - 1.0f, 0.02f);
    EXPECT_EQ(*failing, 0);
    // About two seconds were left at the press. One has been used since the answer, and 1.1 more
    // goes past the end.
    revive.RunSeconds(1.1);
    EXPECT_TRUE(Refused(window));
    EXPECT_EQ(*failing, 1);
}

TEST_P(ReviveWindowUnwatched, WithAnAdStillReadyTheButtonIsOfferedAgain) {
    ReviveWorld revive;
    ReviveWindow& window = Offer(revive);
    window.reviveButton->Press();
    revive.advertiser->Answer(GetParam());
    EXPECT_TRUE(window.reviveButton->interactable());
    // The second press must lead to a second show, so the first answer may not leave the window
    // waiting.
    window.reviveButton->Press();
    EXPECT_EQ(revive.advertiser->shownPlacements, (std::vector<std::string>{"Revive", "Revive"}));
}

// The list is written by hand: a further AdWatchResult is covered here once it is added.
INSTANTIATE_TEST_SUITE_P(Results, ReviveWindowUnwatched,
                         ::testing::Values(AdWatchResult::Closed, AdWatchResult::NotAvailable,
                                           AdWatchResult::Disabled, AdWatchResult::NotTimeForAd,
                                           AdWatchResult::OnCooldown));

TEST(ReviveWindow, AnAdAnsweredAfterTheWindowWentChangesNothing) {
    ReviveWorld revive;
    auto failing = revive.world.Count<LevelFailing>();
    ReviveWindow& window = Offer(revive);
    window.reviveButton->Press();
    // The window goes at once while its ad is still pending, so the answer arrives for an object
    // that no longer exists.
    Eng::DestroyImmediate(window.gameObject());
    // Watched is the answer that would otherwise cancel the run and start the play time again.
    revive.advertiser->Answer(AdWatchResult::Watched);
    // Four seconds are longer than the countdown, so a refusal still to come would show up in the
    // count.
    revive.RunSeconds(4.0);
    EXPECT_EQ(*failing, 0);
    EXPECT_TRUE(revive.playTime().IsPaused());
}

}  // namespace
}  // namespace Halvren::LevelBased
