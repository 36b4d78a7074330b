// The stopwatches of play time and time since start-up.
#include "src/levels/TimeCounter.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/di/SignalBus.h"
#include "src/levels/LevelSignals.h"
#include "src/levels/TimeCounterController.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::LevelBased {
namespace {

// Drives the play time stopwatch, first alone and then behind its controller, in frames of a
// quarter second, so that four frames make exactly one second. The fixture hands the controller a
// signal bus and two counters. Its tests fire level signals, run frames and read the times back
// through the controller.
Eng::Testing::HarnessOptions Quarters() {
    Eng::Testing::HarnessOptions options;
    options.frameSeconds = 0.25;
    return options;
}

TEST(TimeCounter, CountsUnscaledFramesUntilPausedAndRestartsFromZero) {
    Eng::Testing::EngineHarness harness(Quarters());
    TimeCounter counter;
    EXPECT_EQ(counter.Time(), 0.0f);
    EXPECT_FALSE(counter.IsPaused());
    harness.engine().timeState().timeScale = 0.0;  // a paused game still counts play time
    harness.RunFrames(4);
    EXPECT_FLOAT_EQ(counter.Time(), 1.0f);
    counter.Pause();
    // Forty frames would add ten seconds if the pause let them through.
    harness.RunFrames(40);
    EXPECT_FLOAT_EQ(counter.Time(), 1.0f);
    // Init does two things here, clearing the time and ending the pause, so the next two frames
    // count from zero to 0.5.
    counter.Init();
    EXPECT_EQ(counter.Time(), 0.0f);
    EXPECT_FALSE(counter.IsPaused());
    harness.RunFrames(2);
    EXPECT_FLOAT_EQ(counter.Time(), 0.5f);
}

class TimeCounterControllerTest : public ::testing::Test {
protected:
    TimeCounterControllerTest() {
        bus->DeclareSignal<LevelStarted>();
        bus->DeclareSignal<ProcessFail>();
        bus->DeclareSignal<LevelEnded>();
        bus->DeclareSignal<LevelEnding>();
        controller.Initialize();
    }
    void Fire(auto signal) { bus->Fire(signal); }

    // Members are built from top to bottom and the controller takes the three above it, so it has
    // to stay last. The constructor body then declares the signals before Initialize connects the
    // controller to the bus.
    Eng::Testing::EngineHarness harness{Quarters()};
    std::shared_ptr<Eng::SignalBus> bus = std::make_shared<Eng::SignalBus>();
    std::shared_ptr<TimeCounter> gamePlay = std::make_shared<TimeCounter>();
    std::shared_ptr<TimeCounter> total = std::make_shared<TimeCounter>();
    TimeCounterController controller{bus, gamePlay, total};
};

TEST_F(TimeCounterControllerTest, PlayTimeRunsFromTheStartToTheEndingOfALevel) {
    gamePlay->Pause();  // the game play counter waits for a level start
    harness.RunFrames(2);
    Fire(LevelStarted{});
    EXPECT_EQ(controller.GamePlayTimeCounter().Time(), 0.0f);
    harness.RunFrames(4);
    Fire(LevelEnding{});
    harness.RunFrames(4);
    EXPECT_FLOAT_EQ(controller.GamePlayTimeCounter().Time(), 1.0f);
    // The second start clears the 1.0 of the first run. One frame later ProcessFail stops the
    // counter, which leaves 0.25 and not 1.25.
    Fire(LevelStarted{});
    harness.RunFrames(1);
    Fire(ProcessFail{});
    harness.RunFrames(3);
    EXPECT_FLOAT_EQ(controller.GamePlayTimeCounter().Time(), 0.25f);
}

TEST_F(TimeCounterControllerTest, TotalTimeStopsForGoodAtTheFirstLevelEnd) {
    harness.RunFrames(6);
    Fire(LevelEnded{});
    const float atFirstEnd = controller.TotalTimeCounter().Time();
    EXPECT_FLOAT_EQ(atFirstEnd, 1.5f);
    Fire(LevelStarted{});
    // These eight frames would bring the total to 3.5 if a new level start set the counter going
    // again. The last check compares exactly, because a stopped counter must not move at all.
    harness.RunFrames(8);
    Fire(LevelEnding{});
    Fire(LevelEnded{});
    EXPECT_EQ(controller.TotalTimeCounter().Time(), atFirstEnd);
}

}  // namespace
}  // namespace Halvren::LevelBased
