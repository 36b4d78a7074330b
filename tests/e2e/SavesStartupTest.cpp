// End to end: the save module in the real start-up, and a save written and read back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "content/scenes/Scenes.h"
#include "engine/core/Files.h"
#include "engine/di/ProjectContext.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/startup/GameStartup.h"
#include "src/saves/SaveContext.h"
#include "src/saves/SavePacker.h"
#include "src/saves/SaveScheduler.h"
#include "tests/e2e/StartupReports.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush {
namespace {

// Boots the game to its game scene, then follows one save from the request to the file on disk.
// The test first checks that saving is unblocked and that no file exists yet, then schedules a
// save and runs frames until the file and its backup are there. The file is unpacked directly,
// apart from the running game's own state, and the captured log is searched for errors last, so
// that it covers the save as well as the start-up.
class SavesStartupTest : public ::testing::Test {
protected:
    void BootToGame() {
        Content::RegisterScenes();
        Vorn::Core::StartGame(harness.engine(), Vorn::Core::kFirstScene);
        ASSERT_TRUE(harness.RunUntil([&] { return harness.capture().Contains("Active modules ordered by priority"); }, 600));
        // The active scene may be null between scenes, so it is tested before its name is read.
        ASSERT_TRUE(harness.RunUntil([&] { return harness.engine().scenes().activeScene() &&
                                                  harness.engine().scenes().activeScene()->name() == "Game"; }, 600));
    }
    std::filesystem::path File() const { return harness.dataDir() / "save.dat"; }

    Eng::Testing::EngineHarness harness;
};

TEST_F(SavesStartupTest, StartSequenceReadsAppliesAndUnblocksSaving) {
    BootToGame();
    EXPECT_TRUE(harness.capture().Contains("Vorn.Saves"));
    EXPECT_TRUE(harness.capture().Contains("Register saves:\n"));
    auto context = Eng::ProjectContext::Get().Resolve<Vorn::Saves::ISaveContext>();
    EXPECT_FALSE(context->IsBlocked());
    // Shows that the file found later comes from the save scheduled below and not from the
    // start-up.
    EXPECT_FALSE(std::filesystem::exists(File()));

    Eng::ProjectContext::Get().Resolve<Vorn::Saves::ISaveScheduler>()->ScheduleSave();
    // Packing runs on a worker thread, which a loaded machine may hold back for a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool written = false;
    // Limited by real time, since headless frames can pass far faster than the worker gets to run.
    while (!written && std::chrono::steady_clock::now() < deadline) {
        harness.RunFrames(1);
        std::this_thread::yield();
        written = std::filesystem::exists(File()) && std::filesystem::exists(Eng::Files::BackupPath(File()));
    }
    ASSERT_TRUE(written);
    auto document = Vorn::Saves::SavePacker().Unpack(Eng::Files::ReadAll(File()));
    // Ends the test on a failed unpack, as the next line dereferences the optional.
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ((*document)["header"]["serializationVersion"], 8);
    for (const auto& line : harness.capture().lines()) {
        if (Testing::IsExpectedStartupReport(line.text)) continue;
        EXPECT_NE(line.level, Eng::LogLevel::Error) << line.text;
        EXPECT_NE(line.level, Eng::LogLevel::Exception) << line.text;
    }
}

}  // namespace
}  // namespace Mobrush
