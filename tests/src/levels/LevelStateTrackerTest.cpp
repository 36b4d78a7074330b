// The level state as the level signals set it.
#include "src/levels/LevelStateTracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {
namespace {

// Drives a real LevelStateTracker through a real signal bus and records each change it announces.
// Tests fire signals, then compare the current state, the previous state and the recorded from/to
// pairs. The tracker maps a signal straight to a state without judging whether the move makes
// sense. The bus must have its signals declared and the tracker must be initialized before
// anything is fired, which the constructor does.
class LevelStateTrackerTest : public ::testing::Test {
protected:
    LevelStateTrackerTest() {
        // The declarations cover the signals the tracker ignores as well, because the last test
        // fires those too.
        bus->DeclareSignal<SwitchingToHome>();
        bus->DeclareSignal<PrepareLevel>();
        bus->DeclareSignal<LevelReadyToStart>();
        bus->DeclareSignal<SkippingHome>();
        bus->DeclareSignal<SwitchingToGame>();
        bus->DeclareSignal<LevelStarted>();
        bus->DeclareSignal<LevelCompleting>();
        bus->DeclareSignal<LevelCompleted>();
        bus->DeclareSignal<LevelFinish>();
        bus->DeclareSignal<ProcessFail>();
        bus->DeclareSignal<LevelRestarting>();
        bus->DeclareSignal<LevelFailing>();
        bus->DeclareSignal<LevelFailed>();
        bus->DeclareSignal<LevelEnding>();
        bus->DeclareSignal<LevelEnded>();
        tracker.Initialize();
        tracker.LevelStateChanged().Add([this](LevelState from, LevelState to) { changes.emplace_back(from, to); });
    }

    // Must stay above the tracker, whose initializer takes this pointer; members are initialized
    // in the order of declaration.
    std::shared_ptr<Eng::SignalBus> bus = std::make_shared<Eng::SignalBus>();
    LevelStateTracker tracker{bus};
    std::vector<std::pair<LevelState, LevelState>> changes;
};

TEST_F(LevelStateTrackerTest, FollowsALevelsLifeFromPreparingToEnded) {
    EXPECT_EQ(tracker.CurrentState(), LevelState::None);
    EXPECT_EQ(tracker.PreviousState(), LevelState::None);
    struct Step {
        std::function<void()> fire;
        LevelState state;
    };
    // One failed attempt followed by a completed one, so the table also covers going from Failed
    // back to Preparing.
    const Step steps[] = {
        {[&] { bus->Fire(PrepareLevel{}); }, LevelState::Preparing},
        {[&] { bus->Fire(LevelReadyToStart{}); }, LevelState::Prepared},
        {[&] { bus->Fire(LevelStarted{}); }, LevelState::Started},
        {[&] { bus->Fire(LevelFailing{}); }, LevelState::Failing},
        {[&] { bus->Fire(LevelFailed{}); }, LevelState::Failed},
        {[&] { bus->Fire(PrepareLevel{}); }, LevelState::Preparing},
        {[&] { bus->Fire(LevelReadyToStart{}); }, LevelState::Prepared},
        {[&] { bus->Fire(LevelStarted{}); }, LevelState::Started},
        {[&] { bus->Fire(LevelCompleting{}); }, LevelState::Completing},
        {[&] { bus->Fire(LevelCompleted{}); }, LevelState::Completed},
    };
    // Trails the table by one step. At the fourth step the tracker must be in Failing with Started
    // as its previous state, and the last recorded pair must be (Started, Failing).
    LevelState previous = LevelState::None;
    for (const Step& step : steps) {
        step.fire();
        EXPECT_EQ(tracker.CurrentState(), step.state);
        EXPECT_EQ(tracker.PreviousState(), previous);
        // Stops the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(changes.empty());
        EXPECT_EQ(changes.back(), std::make_pair(previous, step.state));
        previous = step.state;
    }
    // One announcement per step, ten in all; a doubled one would pass the check of the last pair
    // but not this count.
    EXPECT_EQ(changes.size(), std::size(steps));
    EXPECT_TRUE(IsEnded(tracker.CurrentState()));
    EXPECT_TRUE(IsEnding(tracker.PreviousState()));
}

TEST_F(LevelStateTrackerTest, DoesNotCheckTheOrder) {
    bus->Fire(PrepareLevel{});
    bus->Fire(LevelReadyToStart{});
    bus->Fire(LevelCompleting{});  // from the debug view, before the level started
    // The jump from Prepared to Completing is accepted although Started never came, so listeners
    // can't assume that a level was started.
    EXPECT_EQ(tracker.CurrentState(), LevelState::Completing);
    EXPECT_EQ(tracker.PreviousState(), LevelState::Prepared);
}

TEST_F(LevelStateTrackerTest, TheSameStateAgainMovesPreviousButRaisesNothing) {
    bus->Fire(PrepareLevel{});
    bus->Fire(PrepareLevel{});
    EXPECT_EQ(tracker.CurrentState(), LevelState::Preparing);
    // The second signal overwrites None with Preparing. Current and previous may thus be equal,
    // and a listener that only follows the event never hears of it.
    EXPECT_EQ(tracker.PreviousState(), LevelState::Preparing);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(LevelStateTrackerTest, SignalsOutsideItsListLeaveTheStateAlone) {
    bus->Fire(PrepareLevel{});
    bus->Fire(LevelReadyToStart{});
    bus->Fire(SwitchingToHome{});
    bus->Fire(SkippingHome{});
    bus->Fire(SwitchingToGame{});
    bus->Fire(LevelFinish{});
    bus->Fire(ProcessFail{});
    bus->Fire(LevelRestarting{});
    bus->Fire(LevelEnding{});
    bus->Fire(LevelEnded{});
    // Checking the previous state matters as well: a signal that set Prepared again would raise no
    // change but would move the previous state from Preparing to Prepared.
    EXPECT_EQ(tracker.CurrentState(), LevelState::Prepared);
    EXPECT_EQ(tracker.PreviousState(), LevelState::Preparing);
    EXPECT_EQ(changes.size(), 2u);
}

}  // namespace
}  // namespace Halvren::LevelBased
