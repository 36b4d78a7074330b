// End to end: the level loop on the real start-up, headless, played through the UI.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "content/scenes/Scenes.h"
#include "engine/core/Files.h"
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
#include "src/saves/SavePacker.h"
#include "src/startup/GameStartup.h"
#include "src/ui/UiBuilder.h"
#include "tests/e2e/StartupReports.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/UiTaps.h"

namespace Mobrush {
namespace {

using namespace Halvren::LevelBased;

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
        for (const auto& window : container().Resolve<Vorn::Ui::UiBuilder>()->CurrentWindows())
            if (auto* w = dynamic_cast<W*>(window.Get())) return w;
        return nullptr;
    }
    // The home window once it shows its level (it writes the number when it starts).
    std::string HomeTitle() {
        HomeWindow* home = Open<HomeWindow>();
        return home && home->started() && home->levelNumber ? home->levelNumber->text() : "";
    }
    int CurrentLevel() { return container().Resolve<ILevelProvider>()->CurrentLevelNumber(); }
    LevelState State() { return container().Resolve<ILevelStateProvider>()->CurrentState(); }
    void Fire(auto signal) { container().Resolve<Eng::SignalBus>()->Fire(signal); }
    // The level number in save.dat once the game has written it.
    int SavedLevelWhenWritten(int expected) {
        // Packing runs on a worker thread, which a loaded machine may hold back for a while.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        const auto file = harness.dataDir() / "save.dat";
        int saved = -1;
        while (std::chrono::steady_clock::now() < deadline) {
            if (std::filesystem::exists(file)) {
                auto document = Vorn::Saves::SavePacker().Unpack(Eng::Files::ReadAll(file));
                if (document && document->contains("LevelSave")) saved = (*document)["LevelSave"]["Level"].get<int>();
                if (saved == expected) break;
            }
            harness.RunFrames(1);
            std::this_thread::yield();
        }
        return saved;
    }
    void ExpectNoErrors() {
        for (const auto& line : harness.capture().lines()) {
            if (Testing::IsExpectedStartupReport(line.text)) continue;
            EXPECT_TRUE(line.level == Eng::LogLevel::Info || line.level == Eng::LogLevel::Warning) << line.text;
        }
    }

    Eng::Testing::EngineHarness harness;
};

TEST_F(LevelLoopTest, CompletingMovesOnAndSavesFailingRestartsWithoutTheHome) {
    Boot();
    ASSERT_TRUE(harness.RunUntil([&] { return HomeTitle() == "Level 1"; }, 600)) << "no home window of level 1";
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
    EXPECT_EQ(Open<GameWindow>(), nullptr);
    ASSERT_TRUE(harness.RunUntil([&] { return Open<LevelCompletedWindow>() != nullptr; }, 300));
    EXPECT_GE(harness.engine().clock().Now() - completingAt, 1.5 - 1e-6);
    harness.RunFrames(20);  // it pops in
    Eng::Testing::TapObject(harness, Open<LevelCompletedWindow>()->nextButton->gameObject());

    ASSERT_TRUE(harness.RunUntil([&] { return HomeTitle() == "Level 2"; }, 600)) << "no home window of level 2";
    EXPECT_EQ(CurrentLevel(), 2);
    EXPECT_EQ(Open<LevelCompletedWindow>(), nullptr);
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
    bool homeShown = false;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            homeShown = homeShown || Open<HomeWindow>() != nullptr;
            return State() == LevelState::Started && Open<GameWindow>() != nullptr;
        },
        600));
    EXPECT_FALSE(homeShown);
    EXPECT_EQ(Open<LevelFailedWindow>(), nullptr);
    EXPECT_EQ(CurrentLevel(), 2);
    EXPECT_EQ(harness.capture().Count("Loading level 2 with id: main_01, area: area_01 "), 3u);
    ExpectNoErrors();
}

}  // namespace
}  // namespace Mobrush
