// The tutorial level: nothing at all once watched; otherwise the crowds slow down 1 s after
// the start, stand at the stop line with the bot silent until both taps are done, and then
// run on at full speed with the bot's timer counting a newly drawn period.
#include "src/gameplay/tutorial/TutorialLevel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "src/gameplay/characters/CharacterMovement.h"
#include "tests/src/gameplay/support/TutorialFixture.h"

namespace Halvren::Mobrush::Tutorial {
namespace {

using Testing::TutorialWorld;
constexpr double kFrame = 0.02;

bool BothAtFullSpeed(const TutorialWorld& t) {
    for (CharacterType type : {CharacterType::Player, CharacterType::Bot}) {
        const auto& movement = t.Movement(type);
        if (movement.verticalSpeed() != movement.forwardSpeed) return false;
    }
    return true;
}

bool BothStanding(const TutorialWorld& t) {
    return t.Movement(CharacterType::Player).verticalSpeed() == 0.0f && t.Movement(CharacterType::Bot).verticalSpeed() == 0.0f;
}

TEST(TutorialLevel, OnceWatchedItSubscribesToNothingAndTheLevelPlaysLikeAnyOther) {
    TutorialWorld t(true);
    EXPECT_TRUE(t.tutorial->triggerSource->OnEnter().empty());
    t.world.StartLevel();
    t.world.harness.RunFrames(2);
    EXPECT_EQ(t.panel->ChoicePairViews.size(), 2u);  // the level's pairs, not the tutorial's one
    EXPECT_TRUE(t.Positive().choiceButton->IsInteractable());
    EXPECT_TRUE(t.Negative().choiceButton->IsInteractable());
    // Past the delay and across the stop line nothing slows or stops them.
    ASSERT_TRUE(t.world.harness.RunUntil([&] { return t.Z(CharacterType::Player) > 9.0f; }, 400));
    EXPECT_TRUE(BothAtFullSpeed(t));
    EXPECT_FALSE(t.view->handObject());
    EXPECT_TRUE(t.timer->IsRunning());
    EXPECT_EQ(TutorialWorld::StoredFlag(), "True");
}

TEST(TutorialLevel, SlowsBothCrowdsOneRealSecondAfterTheStart) {
    TutorialWorld t(false);
    const double start = Eng::Time::unscaledTime();
    t.world.StartLevel();
    t.world.harness.RunFrames(45);
    EXPECT_TRUE(BothAtFullSpeed(t));
    ASSERT_TRUE(t.world.harness.RunUntil([&] { return !BothAtFullSpeed(t); }, 20));
    // One frame for the window to lay out its panel, then 1 s.
    EXPECT_NEAR(Eng::Time::unscaledTime() - start, 1.0 + 2 * kFrame, 2 * kFrame);
    for (CharacterType type : {CharacterType::Player, CharacterType::Bot}) {
        const auto& movement = t.Movement(type);
        EXPECT_FLOAT_EQ(movement.verticalSpeed(), movement.forwardSpeed * t.tutorial->slowTimeScale);
    }
}

TEST(TutorialLevel, TheDelayIsRealTimeWhateverTheGamesTimeScale) {
    TutorialWorld t(false);
    Eng::Time::SetTimeScale(0.25);
    const double start = Eng::Time::unscaledTime();
    t.world.StartLevel();
    ASSERT_TRUE(t.world.harness.RunUntil([&] { return !BothAtFullSpeed(t); }, 200));
    EXPECT_NEAR(Eng::Time::unscaledTime() - start, 1.0 + 2 * kFrame, 2 * kFrame);
}

// A level may end in the delay (a gate wipes a crowd out, the debug view completes it): the
// ending stopped the crowds, and the tutorial must not set them running again.
TEST(TutorialLevel, ALevelEndingBeforeTheSlowDownEndsTheTutorialRun) {
    TutorialWorld t(false);
    t.world.StartLevel();
    t.world.harness.RunFrames(10);
    t.world.bus->Fire<LevelBased::LevelEnding>();
    ASSERT_TRUE(BothStanding(t));
    t.world.harness.RunFrames(100);
    EXPECT_TRUE(BothStanding(t));
    EXPECT_FALSE(t.view->handObject());
    EXPECT_EQ(TutorialWorld::StoredFlag(), "False");
    for (const auto& line : t.world.harness.capture().lines()) EXPECT_NE(line.level, Eng::LogLevel::Exception) << line.text;
}

TEST(TutorialLevel, APlayerWhoFinishesBeforeTheStopLineNeverSeesTheCrowdsStop) {
    TutorialWorld t(false);
    t.world.StartLevel();
    ASSERT_TRUE(t.RunUntilHinted());
    TutorialWorld::Tap(t.Positive());
    TutorialWorld::Tap(t.Negative());
    EXPECT_TRUE(t.tutorial->isTutorialDone());
    EXPECT_TRUE(BothAtFullSpeed(t));
    EXPECT_EQ(TutorialWorld::StoredFlag(), "True");
    ASSERT_LT(t.Z(CharacterType::Player), 4.0f);
    ASSERT_TRUE(t.world.harness.RunUntil([&] { return t.Z(CharacterType::Player) > 9.0f && t.Z(CharacterType::Bot) > 9.0f; }, 400));
    EXPECT_TRUE(BothAtFullSpeed(t));
    EXPECT_TRUE(t.timer->IsRunning());
}

TEST(TutorialLevel, TheCrowdsStandAtTheStopLineWithTheBotSilentUntilBothTaps) {
    TutorialWorld t(false);
    t.world.StartLevel();
    ASSERT_TRUE(t.RunUntilHinted());
    ASSERT_TRUE(t.world.harness.RunUntil([&] { return BothStanding(t); }, 800));
    EXPECT_LT(t.Z(CharacterType::Player), 6.0f);
    EXPECT_FALSE(t.timer->IsRunning());
    const int decisions = t.generator->decisions;
    const float playerZ = t.Z(CharacterType::Player);
    const float botZ = t.Z(CharacterType::Bot);
    t.world.harness.RunFrames(400);  // 8 s, several periods of the bot
    EXPECT_EQ(t.generator->decisions, decisions);
    EXPECT_FLOAT_EQ(t.Z(CharacterType::Player), playerZ);
    EXPECT_FLOAT_EQ(t.Z(CharacterType::Bot), botZ);
    // Leaving now would show the tutorial again next time.
    EXPECT_EQ(TutorialWorld::StoredFlag(), "False");

    TutorialWorld::Tap(t.Positive());
    EXPECT_TRUE(BothStanding(t));  // half the lesson is not enough
    TutorialWorld::Tap(t.Negative());
    EXPECT_TRUE(BothAtFullSpeed(t));
    EXPECT_TRUE(t.timer->IsRunning());
    EXPECT_EQ(TutorialWorld::StoredFlag(), "True");
    ASSERT_TRUE(t.world.harness.RunUntil([&] { return t.Z(CharacterType::Player) > 9.0f; }, 400));
    EXPECT_TRUE(BothAtFullSpeed(t));
    EXPECT_GT(t.generator->decisions, decisions);
}

// Resume starts the bot's timer that has been counting since the level started: the new start
// draws a new period and replaces the running count, so the bot picks once per new period.
TEST(TutorialLevel, ResumeDrawsANewPeriodThatReplacesTheRunningCount) {
    TutorialWorld t(false);
    t.world.StartLevel();
    ASSERT_TRUE(t.RunUntilHinted());
    ASSERT_TRUE(t.timer->IsRunning());
    // Let the running count get part way into a period, then finish the lesson.
    const int before = t.generator->decisions;
    ASSERT_TRUE(t.world.harness.RunUntil([&] { return t.generator->decisions > before; }, 200));
    t.world.harness.RunFrames(10);
    const float oldPeriod = t.timer->maxTime;
    const int atResume = t.generator->decisions;
    TutorialWorld::Tap(t.Positive());
    TutorialWorld::Tap(t.Negative());
    const float period = t.timer->maxTime;
    EXPECT_NE(period, oldPeriod);
    EXPECT_GE(period, oldPeriod * 0.5f);
    EXPECT_LE(period, oldPeriod * 1.5f);
    const int periodFrames = static_cast<int>(std::ceil(period / kFrame));
    int frames = 0;
    while (t.generator->decisions == atResume && frames < 200) {
        t.world.harness.RunFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, periodFrames, 2);
    // Ten more periods bring ten more decisions: one count runs, not two.
    const int afterFirst = t.generator->decisions;
    t.world.harness.RunFrames(periodFrames * 10);
    EXPECT_NEAR(t.generator->decisions - afterFirst, 10, 1);
}

TEST(TutorialLevel, RemovedItLeavesTheLevelSignalAndTheStopLine) {
    TutorialWorld t(false);
    Eng::Ref<Vorn::Core::TriggerSource> stopLine = t.tutorial->triggerSource;
    EXPECT_FALSE(stopLine->OnEnter().empty());
    Eng::DestroyImmediate(*t.tutorial);
    EXPECT_TRUE(stopLine->OnEnter().empty());
    t.world.StartLevel();
    ASSERT_TRUE(t.world.harness.RunUntil([&] { return t.Z(CharacterType::Player) > 9.0f; }, 400));
    EXPECT_TRUE(BothAtFullSpeed(t));
    EXPECT_EQ(TutorialWorld::StoredFlag(), "False");
}

}  // namespace
}  // namespace Halvren::Mobrush::Tutorial
