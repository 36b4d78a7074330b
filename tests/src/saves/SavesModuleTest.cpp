// The save module in a container: start-up, saving services, the debug switch, crash safety.
#include "src/saves/SavesInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Files.h"
#include "engine/core/Preferences.h"
#include "src/saves/ResetSavesDebugComponent.h"
#include "src/saves/SavePipeline.h"
#include "src/saves/StartProcessingSavesCommand.h"
#include "src/saves/TryUnblockSavesCommand.h"
#include "src/saves/WaitAndApplySaveCommand.h"
#include "tests/src/saves/SaveTestSaveables.h"
#include "tests/src/saves/SaveTestWaiting.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Saves::Testing {
namespace {

namespace fs = std::filesystem;

// One launch of the game as far as saves go: the module installed in a container with two
// saveable services, started, and its three start-up commands run in their places.
class Launch {
public:
    // The toggle options are bound before the installer runs, and only for tests that need the
    // debug switch. The level service is bound before the ads service, which fixes the order of
    // their records in the file. The container is attached to the engine last, once it has
    // started.
    explicit Launch(Eng::Engine& engine, bool withDebugSwitches = false) {
        if (withDebugSwitches) container_.BindInstance(std::make_shared<Vorn::Debug::ToggleOptions>(true));
        Eng::Injector injector(container_);
        installer_.Inject(injector);
        installer_.InstallBindings();
        container_.BindInterfacesAndSelfTo<TestLevelService>().AsSingle();
        container_.BindInterfacesAndSelfTo<TestAdsService>().AsSingle();
        container_.Start();
        container_.AttachToEngine(engine);
    }

    // The StartApp steps of the save module, with the modules' start steps between them.
    void RunStartSequence() {
        // The order matters: reading starts first, the result is then applied to the services, and
        // only after that is the initial block lifted. Lifting it earlier would let a save of
        // unloaded values replace the file.
        Run<StartProcessingSavesCommand>();
        Eng::Injector injector(container_);
        installer_.ModuleInitializer()->Inject(injector);
        installer_.ModuleInitializer()->Prepare();
        Run<WaitAndApplySaveCommand>();
        Run<TryUnblockSavesCommand>();
    }

    // Creates a command through the container and expects it to finish inside Execute, with no
    // frames run. Result then rethrows an error the command ended with. The assertion leaves only
    // this function, so a failed step does not stop the caller.
    template <class C>
    void Run() {
        auto task = container_.Instantiate<C>()->Execute();
        ASSERT_TRUE(task.IsCompleted());
        task.Result();
    }

    TestLevelService& level() { return *container_.Resolve<TestLevelService>(); }
    TestAdsService& ads() { return *container_.Resolve<TestAdsService>(); }
    Eng::Container& container() { return container_; }

private:
    // The container is declared before the installer, so it is destroyed after it.
    Eng::Container container_;
    SavesInstaller installer_;
};

class SavesModuleTest : public ::testing::Test {
protected:
    fs::path File() const { return harness_.dataDir() / "save.dat"; }
    fs::path Backup() const { return Eng::Files::BackupPath(File()); }

    // The level held in "save.dat", or -1 while there is none.
    int LevelOnDisk() {
        // The result is also -1 when the bytes do not unpack or hold no level record. No test
        // waits for -1, so an absent or incomplete save cannot pass for a finished one.
        auto bytes = Eng::Files::ReadAll(File());
        if (!bytes) return -1;
        auto document = SavePacker().Unpack(bytes);
        return document && document->contains("LevelSave") ? (*document)["LevelSave"]["Level"].get<int>() : -1;
    }

    // Runs frames until the save on disk holds `level` (packing happens on a worker thread).
    bool RunUntilSaved(int level) { return RunFramesUntil(harness_, [&] { return LevelOnDisk() == level; }); }

    // The launch is returned through a pointer so that a test can end it at a chosen moment,
    // before the engine is restarted.
    std::unique_ptr<Launch> StartLaunch(bool withDebugSwitches = false) {
        auto launch = std::make_unique<Launch>(harness_.engine(), withDebugSwitches);
        launch->RunStartSequence();
        return launch;
    }

    // Ends the current launch and starts the engine again on the same data folder.
    std::unique_ptr<Launch> Relaunch(std::unique_ptr<Launch>& current) {
        // The old launch is attached to the engine, so it has to go before the restart. The
        // captured log is cleared afterwards, so later checks see only lines of the new launch.
        current.reset();
        harness_.Restart();
        harness_.capture().Clear();
        return StartLaunch();
    }

    // Launches are locals of the test bodies and the harness is a member of the fixture, so the
    // engine outlives them.
    Eng::Testing::EngineHarness harness_;
};

TEST_F(SavesModuleTest, FirstLaunchStartsInitialAndTheFirstSaveWritesBothFilesAlike) {
    auto launch = StartLaunch();
    EXPECT_EQ(launch->level().level(), 1);
    // An initial start calls no OnPostLoad, so zero here shows that nothing was loaded.
    EXPECT_EQ(launch->ads().postLoads(), 0);
    EXPECT_FALSE(fs::exists(File()));

    launch->level().MoveTo(4);
    ASSERT_TRUE(RunUntilSaved(4));
    // Each save is written twice, once per origin. The first write leaves the new bytes in
    // "save.dat" only; the second moves those same bytes into the backup, and from then on both
    // files are alike.
    harness_.RunFrames(2);
    EXPECT_EQ(Eng::Files::ReadAll(File()), Eng::Files::ReadAll(Backup()));
    EXPECT_FALSE(fs::exists(Eng::Files::TempPath(File())));

    auto next = Relaunch(launch);
    EXPECT_EQ(next->level().level(), 4);
    // This time a real save was loaded, so the post-load step ran exactly once.
    EXPECT_EQ(next->ads().postLoads(), 1);
}

TEST_F(SavesModuleTest, SaveIsWrittenInTheCurrentVersionWithEveryRecord) {
    auto launch = StartLaunch();
    // The flag is set before the move, so the save that holds level 2 holds the flag too.
    launch->ads().Disable();
    launch->level().MoveTo(2);
    ASSERT_TRUE(RunUntilSaved(2));
    auto document = SavePacker().Unpack(Eng::Files::ReadAll(File()));
    EXPECT_EQ((*document)["header"]["serializationVersion"], 8);
    EXPECT_EQ((*document)["Ads"]["ShouldDisable"], true);
    std::vector<std::string> keys;
    for (auto it = document->begin(); it != document->end(); ++it) keys.push_back(it.key());
    // The document keeps the order of insertion: the header first, then the records in the order
    // their services were bound.
    EXPECT_EQ(keys, (std::vector<std::string>{"header", "LevelSave", "Ads"}));
}

TEST_F(SavesModuleTest, RequestBeforeTheBlockIsLiftedIsDropped) {
    // The launch is built by hand here, because the request has to fall between two of the
    // start-up commands.
    Launch launch(harness_.engine());
    launch.Run<StartProcessingSavesCommand>();
    launch.level().MoveTo(3);
    // One frame lets the request reach the check, which names the blocking reason in the log.
    harness_.RunFrames(1);
    EXPECT_TRUE(harness_.capture().Contains("Save was not performed - Initial"));
    launch.Run<WaitAndApplySaveCommand>();
    launch.Run<TryUnblockSavesCommand>();
    // The block is gone by now, yet five more frames write nothing: a refused request is forgotten
    // and not kept for later.
    harness_.RunFrames(5);
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(SavesModuleTest, FileOlderThanTheMinimumVersionStartsInitial) {
    // Version 5 is below the minimum of 8, so the level of 9 in this file must not be used.
    SaveDocument old = {{"header", {{"saveDate", {{"$date", "2020-01-01T00:00:00.000Z"}}}, {"serializationVersion", 5}}},
                        {"LevelSave", {{"Level", 9}}}};
    Eng::Files::SafeWrite(File(), SavePacker().Pack(old));
    auto launch = StartLaunch();
    EXPECT_EQ(launch->level().level(), 1);
    // Both origins read the same file, so the message appears twice.
    EXPECT_EQ(harness_.capture().Count("to convert save into <color=green>8</color> version"), 2u);

    launch->level().MoveTo(2);
    ASSERT_TRUE(RunUntilSaved(2));
    // The next save replaces the old file and carries the current version.
    EXPECT_EQ((*SavePacker().Unpack(Eng::Files::ReadAll(File())))["header"]["serializationVersion"], 8);
}

TEST_F(SavesModuleTest, CorruptedFileIsLoggedOncePerOriginAndStartsInitial) {
    // These 48 equal bytes are no readable save. Nothing was saved before them, so there is no
    // backup to fall back on either.
    Eng::Files::SafeWrite(File(), std::string(48, '\x5a'));
    auto launch = StartLaunch();
    EXPECT_EQ(launch->level().level(), 1);
    EXPECT_EQ(harness_.capture().Count("Error while processing save by Vorn.Saves.LocalSaveWorker"), 2u);
    // The unreadable file stays until the first save replaces it.
    EXPECT_EQ(Eng::Files::ReadAll(File()), std::string(48, '\x5a'));
}

TEST_F(SavesModuleTest, DamagedSaveIsReadFromItsSoundBackupAndNeverBecomesTheBackup) {
    {
        // The inner block ends this launch before the engine is restarted below.
        auto launch = StartLaunch();
        launch->level().MoveTo(5);
        ASSERT_TRUE(RunUntilSaved(5));
        harness_.RunFrames(2);  // both origins wrote: "save.dat" and ".bak" hold level 5
    }
    // The damage goes over a file holding level 5, and the backup also holds level 5, so one sound
    // copy is left.
    Eng::Files::SafeWrite(File(), std::string(48, '\x5a'));
    harness_.Restart();
    harness_.capture().Clear();
    auto launch = StartLaunch();
    EXPECT_EQ(launch->level().level(), 5);
    // A read that succeeds through the backup does not count as an error; each of the two origins
    // only mentions that it used it.
    EXPECT_FALSE(harness_.capture().Contains("Error while processing save"));
    EXPECT_EQ(harness_.capture().Count("reading its backup save.dat.bak"), 2u);

    // The first of the two writes of the next save meets the damaged file: the sound backup stays.
    auto backupBefore = Eng::Files::ReadAll(Backup());
    // Writing straight through the worker makes a single write and needs no frames, so the state
    // between the two writes of a save can be checked.
    launch->container().Resolve<ISaveIoWorker>(SaveOrigin::Local)->Write(SavePacker().Pack(
        {{"header", {{"saveDate", {{"$date", "2020-01-01T00:00:00.000Z"}}}, {"serializationVersion", 8}}},
         {"LevelSave", {{"Level", 6}}}}), std::nullopt);
    // If the damaged file were moved into the backup here, a crash before the new save was in
    // place would leave no readable copy.
    EXPECT_EQ(Eng::Files::ReadAll(Backup()), backupBefore);
    EXPECT_EQ(LevelOnDisk(), 6);
}

TEST_F(SavesModuleTest, RecordOfTheWrongShapeMakesBothOriginsCorrupted) {
    // The file unpacks and its level record is sound; only the ads flag has the wrong type. One
    // unreadable record rejects the whole save, so level 3 is not taken over.
    SaveDocument wrong = {{"header", {{"saveDate", {{"$date", "2020-01-01T00:00:00.000Z"}}}, {"serializationVersion", 8}}},
                          {"LevelSave", {{"Level", 3}}},
                          {"Ads", {{"ShouldDisable", "not a flag"}}}};
    Eng::Files::SafeWrite(File(), SavePacker().Pack(wrong));
    auto launch = StartLaunch();
    // The record does not read, so the origin counts as corrupted and the game starts initial.
    EXPECT_EQ(launch->level().level(), 1);
    EXPECT_EQ(harness_.capture().Count("Error while processing save by"), 2u);
}

TEST_F(SavesModuleTest, RecordThatFailsToApplyGivesTheCriticalError) {
    // Its record reads well but applying it throws, so the failure comes after the origins have
    // accepted the save.
    class FailingAds : public SaveableComponent<TestAdsSave> {
    public:
        explicit FailingAds(Eng::Injector& injector) : SaveableComponent(injector) {}
        std::shared_ptr<TestAdsSave> Serialize() override { return Ads(false); }
        void Deserialize(const TestAdsSave&, Eng::UtcTime) override { throw std::runtime_error("no ads today"); }
    };
    SaveDocument save = {{"header", {{"saveDate", {{"$date", "2020-01-01T00:00:00.000Z"}}}, {"serializationVersion", 8}}},
                         {"Ads", {{"ShouldDisable", true}}},
                         {"LevelSave", {{"Level", 3}}}};
    Eng::Files::SafeWrite(File(), SavePacker().Pack(save));

    Eng::Container container;
    SavesInstaller installer;
    Eng::Injector injector(container);
    installer.Inject(injector);
    installer.InstallBindings();
    // The failing service is bound before the level service so that it gets its record first. That
    // shows what becomes of the saveables after a failure.
    container.BindInterfacesAndSelfTo<FailingAds>().AsSingle();
    container.BindInterfacesAndSelfTo<TestLevelService>().AsSingle();
    container.Start();
    // A braced list is evaluated from left to right, so the first command has run before the
    // second is created.
    for (auto task : {container.Instantiate<StartProcessingSavesCommand>()->Execute(),
                      container.Instantiate<WaitAndApplySaveCommand>()->Execute()}) {
        // Both commands finish without an error of their own: the failed load is logged and does
        // not break the start-up.
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    EXPECT_TRUE(harness_.capture().Contains("Error during deserializing: no ads today"));
    EXPECT_TRUE(harness_.capture().Contains("Critical error occured during save applying"));
    EXPECT_TRUE(harness_.capture().Contains("Could not insert into"));
    // The saveable after the failing one received nothing.
    EXPECT_EQ(container.Resolve<TestLevelService>()->level(), 0);
}

TEST_F(SavesModuleTest, DebugSwitchOffBlocksSavingAndOnResumesIt) {
    auto launch = StartLaunch(true);
    // Applying the remembered "on" at start-up lifts a block that is not there.
    EXPECT_TRUE(harness_.capture().Contains("trying to remove Debug blocking context when it wasn't blocking!"));
    auto switches = launch->container().Resolve<Vorn::Debug::ToggleOptions>();
    // The save module adds a single switch to the options bound by the launch.
    ASSERT_EQ(switches->Options.size(), 1u);
    auto& enableSaves = *switches->Options[0];
    EXPECT_EQ(enableSaves.Name, "Enable saves");

    // Switching off adds the Debug block and remembers the choice as 0.
    enableSaves.UpdateWith(false);
    launch->level().MoveTo(5);
    harness_.RunFrames(1);
    EXPECT_TRUE(harness_.capture().Contains("Save was not performed - Debug"));
    harness_.RunFrames(5);
    EXPECT_FALSE(fs::exists(File()));
    // The default of -1 tells a stored "off" from a value that was never stored.
    EXPECT_EQ(Eng::Preferences::GetInt("Enable saves", -1), 0);

    enableSaves.UpdateWith(true);
    // Level 5 was dropped with its request, so a new move is needed to ask for a save again.
    launch->level().MoveTo(6);
    EXPECT_TRUE(RunUntilSaved(6));
}

TEST_F(SavesModuleTest, SwitchRememberedOffBlocksTheNextLaunch) {
    // The choice is stored before the launch, as an earlier run would have left it, and the
    // start-up has to apply it.
    Eng::Preferences::SetInt("Enable saves", 0);
    auto launch = StartLaunch(true);
    launch->level().MoveTo(5);
    // The start sequence has lifted the initial block, so Debug is the reason that remains.
    harness_.RunFrames(1);
    EXPECT_TRUE(harness_.capture().Contains("Save was not performed - Debug"));
}

TEST_F(SavesModuleTest, ClearedSavesAreNotReadAgainAndTheNextSaveRecreatesTheFile) {
    auto launch = StartLaunch();
    launch->level().MoveTo(7);
    ASSERT_TRUE(RunUntilSaved(7));
    ResetSavesDebugComponent().ClearPersistentSaves(false);
    // Both files must go; a backup left behind would bring the cleared save back at the next
    // launch.
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_FALSE(fs::exists(Backup()));

    // Clearing touches the files and not the running game, so saving goes on and writes a new
    // file.
    launch->level().MoveTo(8);
    EXPECT_TRUE(RunUntilSaved(8));
    ResetSavesDebugComponent().ResetAllSaves(false);
    auto next = Relaunch(launch);
    // Level 8 was on disk before the reset, so starting at 1 shows that neither the file nor its
    // backup was read.
    EXPECT_EQ(next->level().level(), 1);
}

TEST_F(SavesModuleTest, ModuleCheckPassesWithTheShippedAssets) {
    SavesInstaller installer;
    // The check needs no container and no bindings, only the installer itself.
    EXPECT_TRUE(installer.Verify().Verified);
}

// A crash can stop a write at any step of its commit. Each case below is what the data folder
// holds after the write of "new" (level 6) over "old" (level 5) stopped at that step; the
// next launch must read one of the two, never neither.
TEST_F(SavesModuleTest, WriteStoppedAtAnyStepOfTheCommitLeavesTheOldOrTheNewSave) {
    // Real launches produce the bytes, so the cases use the format the game writes. The two frames
    // after each save let the second write finish before the file is read.
    std::string oldBytes, newBytes;
    {
        auto launch = StartLaunch();
        launch->level().MoveTo(5);
        ASSERT_TRUE(RunUntilSaved(5));
        harness_.RunFrames(2);
        oldBytes = *Eng::Files::ReadAll(File());
        launch->level().MoveTo(6);
        ASSERT_TRUE(RunUntilSaved(6));
        harness_.RunFrames(2);
        newBytes = *Eng::Files::ReadAll(File());
    }
    struct Step {
        const char* name;
        // An empty optional means that the file is absent at that step, which is not the same as
        // an empty file.
        std::optional<std::string> save, backup, temp;
        int expected;
    };
    // A cut-off copy of the new save stands for a write that was stopped halfway.
    const std::string half = newBytes.substr(0, newBytes.size() / 2);
    const std::vector<Step> steps = {
        {"before the write", oldBytes, oldBytes, std::nullopt, 5},
        {"temporary file half written", oldBytes, oldBytes, half, 5},
        {"temporary file written, not yet flushed", oldBytes, oldBytes, std::string(newBytes.size(), '\0'), 5},
        {"temporary file flushed", oldBytes, oldBytes, newBytes, 5},
        {"old backup removed", oldBytes, std::nullopt, newBytes, 5},
        {"save linked as backup", oldBytes, oldBytes, newBytes, 5},
        {"renamed over the save", newBytes, oldBytes, std::nullopt, 6},
        {"save moved away, not yet replaced", std::nullopt, oldBytes, newBytes, 5},
        {"first write of the save done, second not started", newBytes, oldBytes, std::nullopt, 6},
    };
    for (const Step& step : steps) {
        for (const auto& [path, content] : {std::pair{File(), step.save}, std::pair{Backup(), step.backup},
                                            std::pair{Eng::Files::TempPath(File()), step.temp}}) {
            // Files from the step before are removed first; otherwise an absent file would keep
            // its earlier content and the case would test something else.
            fs::remove(path);
            // The stream is a temporary that closes at the end of the statement, so the content is
            // on disk before the restart.
            if (content) std::ofstream(path, std::ios::binary) << *content;
        }
        harness_.Restart();
        harness_.capture().Clear();
        // This launch ends with each pass of the loop, before the next step restarts the engine.
        auto launch = StartLaunch();
        // When "save.dat" is missing, the backup has to supply level 5, even though the temporary
        // file holds a complete level 6.
        EXPECT_EQ(launch->level().level(), step.expected) << step.name;
        // A leftover temporary file or a missing save must not be reported as a processing error.
        EXPECT_FALSE(harness_.capture().Contains("Error while processing save")) << step.name;
    }
}

TEST_F(SavesModuleTest, WriteThatFailsKeepsTheOldSave) {
    auto launch = StartLaunch();
    launch->level().MoveTo(5);
    ASSERT_TRUE(RunUntilSaved(5));
    // A directory in the place of the temporary file makes opening that file fail, which stops the
    // write before it touches the save.
    fs::create_directory(Eng::Files::TempPath(File()));
    launch->level().MoveTo(6);
    // The write runs on a worker thread, so frames are run until its failure shows in the log.
    ASSERT_TRUE(RunFramesUntil(harness_, [&] { return harness_.capture().Contains("Cannot open"); }));
    // The obstacle is removed before the relaunch, so the next launch meets an ordinary data
    // folder.
    fs::remove(Eng::Files::TempPath(File()));
    auto next = Relaunch(launch);
    EXPECT_EQ(next->level().level(), 5);
}

}  // namespace
}  // namespace Vorn::Saves::Testing
