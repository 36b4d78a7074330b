// End to end: the level loop on the real start-up, headless, played through the UI.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Text.h"
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelFailedWindow.h"
#include "src/levels/LevelSignals.h"
#include "src/levels/LevelState.h"
#include "src/startup/GameStartup.h"
#include "tests/e2e/GameProbes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/UiTaps.h"

namespace Mobrush {
namespace {

using namespace Halvren::LevelBased;

// Plays the level loop on the real start-up: taps move through the windows, while fired signals
// stand in for a won or lost fight. The helpers look up services and windows again at each call
// instead of keeping them, so they stay valid when the harness restarts and the game is booted a
// second time. Boot has to run before the other helpers, since they resolve from the project
// context it waits for.
class LevelLoopTest : public ::testing::Test {
protected:
    void Boot() {
        Content::RegisterScenes();
        Vorn::Core::StartGame(harness.engine());
        ASSERT_TRUE(harness.RunUntil([] { return Eng::ProjectContext::IsBuilt(); }, 5));
    }
    Eng::Container& container() { return Eng::ProjectContext::Get(); }
    template <class W>
    W* Open() {
        return Testing::OpenWindow<W>();
    }
    std::string HomeTitle() { return Testing::HomeTitle(); }
    int CurrentLevel() { return container().Resolve<ILevelProvider>()->CurrentLevelNumber(); }
    LevelState State() { return container().Resolve<ILevelStateProvider>()->CurrentState(); }
    // The argument's type selects the signal, so a default-constructed value such as
    // LevelCompleting{} is enough.
    void Fire(auto signal) { container().Resolve<Eng::SignalBus>()->Fire(signal); }
    int SavedLevelWhenWritten(int expected) { return Testing::SavedLevelWhenWritten(harness, expected); }
    void ExpectNoErrors() { Testing::ExpectNoErrors(harness); }

    Eng::Testing::EngineHarness harness;
};

// One run covers three starts of level 2: after level 1 is completed, after a relaunch, and after
// a failure.
TEST_F(LevelLoopTest, CompletingMovesOnAndSavesFailingRestartsWithoutTheHome) {
    Boot();
    ASSERT_TRUE(harness.RunUntil([&] { return HomeTitle() == "Level 1"; }, 600)) << "no home window of level 1";
    // While the home window shows, the level is loaded but not yet running.
    EXPECT_EQ(State(), LevelState::Prepared);
    EXPECT_EQ(Open<GameWindow>(), nullptr);

    // The whole screen starts the level.
    Eng::Testing::TapScreen(harness, {200.0f, 700.0f});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<GameWindow>() != nullptr; }, 60));
    EXPECT_EQ(Open<HomeWindow>(), nullptr);
    EXPECT_EQ(State(), LevelState::Started);

    // Completing: play stops at once, the completed window opens after the complete delay.
    const double completingAt = harness.engine().clock().Now();
    Fire(LevelCompleting{});
    // No frame has run since Fire, so the game window must close within the signal's own handling.
    EXPECT_EQ(Open<GameWindow>(), nullptr);
    ASSERT_TRUE(harness.RunUntil([&] { return Open<LevelCompletedWindow>() != nullptr; }, 300));
    // The small allowance absorbs rounding in the summed frame times. At 60 frames a second the
    // 1.5 s take 90 frames, well inside the wait's limit of 300.
    EXPECT_GE(harness.engine().clock().Now() - completingAt, 1.5 - 1e-6);
    harness.RunFrames(20);  // it pops in
    Eng::Testing::TapObject(harness, Open<LevelCompletedWindow>()->nextButton->gameObject());

    ASSERT_TRUE(harness.RunUntil([&] { return HomeTitle() == "Level 2"; }, 600)) << "no home window of level 2";
    EXPECT_EQ(CurrentLevel(), 2);
    EXPECT_EQ(Open<LevelCompletedWindow>(), nullptr);
    // Saving finishes on a worker thread, so this also holds the test back until level 2 is on
    // disk; the relaunch below depends on that.
    EXPECT_EQ(SavedLevelWhenWritten(2), 2);
    ExpectNoErrors();

    // A second launch on the same data folder continues at level 2.
    harness.Restart();
    Boot();
    ASSERT_TRUE(harness.RunUntil([&] { return HomeTitle() == "Level 2"; }, 600)) << "level 2 not restored";
    Eng::Testing::TapScreen(harness, {540.0f, 400.0f});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<GameWindow>() != nullptr; }, 60));

    // Failing keeps the level and starts it again without the home window.
    Fire(LevelFailing{});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<LevelFailedWindow>() != nullptr; }, 300));
    harness.RunFrames(20);
    Eng::Testing::TapObject(harness, Open<LevelFailedWindow>()->restartButton->gameObject());
    // Remembers a home window seen at any check of the wait, even if it is gone by the time the
    // level has started.
    bool homeShown = false;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            homeShown = homeShown || Open<HomeWindow>() != nullptr;
            // The state and the window are required together, so the wait ends only when the
            // restarted level is really playable.
            return State() == LevelState::Started && Open<GameWindow>() != nullptr;
        },
        600));
    EXPECT_FALSE(homeShown);
    EXPECT_EQ(Open<LevelFailedWindow>(), nullptr);
    // Failing does not advance the number: it is still 2, where completing level 1 had moved it
    // from 1 to 2.
    EXPECT_EQ(CurrentLevel(), 2);
    // The capture spans both launches: level 2 is loaded once after level 1 is completed, once
    // after the relaunch and once for the restart, which makes 3.
    EXPECT_EQ(harness.capture().Count("Loading level 2 with id: main_01, area: area_01 "), 3u);
    ExpectNoErrors();
}

}  // namespace
}  // namespace Mobrush
