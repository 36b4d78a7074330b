// Writing saves: packed off the main thread, both origins written, creation order kept.
#include "src/saves/SaveWorker.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

#include "engine/async/MainThread.h"
#include "engine/async/UncaughtErrors.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Files.h"
#include "src/saves/LocalSaveWorker.h"
#include "tests/src/saves/SaveTestRecords.h"
#include "tests/src/saves/SaveTestWaiting.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Saves::Testing {
namespace {

// Follows a save through SaveWorker: Write starts packing on a pool thread, then comes back to the
// main thread to write the packed bytes to two origins. Tests control the timing with a packer
// that blocks its first call, and they have to run frames while waiting, since the second half of
// the work needs the main thread. Results are judged by the level number found on disk, by the
// state of the returned task and by reported errors. A save created later wins over an earlier
// one, whichever finishes packing first.
SaveData SaveOfLevel(int level) { return LocalSaveData(SaveModel{{SomeTime(), 8}, {Level(level)}, nullptr}); }

// Holds back its first pack until released, so that a later save can overtake it.
class HeldBackPacker : public ISavePacker {
public:
    // Release may be called any number of times, so the destructor can do it even if the test
    // already has.
    ~HeldBackPacker() override { Release(); }
    std::optional<SaveDocument> Unpack(const std::optional<std::string>& raw) const override { return real_.Unpack(raw); }
    std::string Pack(const SaveDocument& json) const override {
        // The counter is raised before waiting, so holdsFirst() is already true while the call is
        // blocked. Later calls see 1 or more and pass straight through.
        if (calls_.fetch_add(1) == 0) gate_.wait();
        // Level 666 is the agreed trigger for a packing failure. The lookup is on a const
        // document, so whatever is packed here must contain LevelSave and Level.
        if (json["LevelSave"]["Level"] == 666) throw std::runtime_error("cannot pack this one");
        return real_.Pack(json);
    }
    void Release() {
        // A promise can be set once and throws on a second attempt; the exchange lets exactly one
        // caller through, even from different threads.
        if (!released_.exchange(true)) open_.set_value();
    }
    // Stays true after the release: it says that a first pack has begun, not that it is still
    // waiting.
    bool holdsFirst() const { return calls_.load() >= 1; }

private:
    SavePacker real_;
    std::promise<void> open_;
    // Takes its future from open_, which therefore has to be declared before it.
    std::shared_future<void> gate_ = open_.get_future().share();
    mutable std::atomic<int> calls_{0};
    std::atomic<bool> released_{false};
};

class SaveWorkerTest : public ::testing::Test {
protected:
    // Unpacks with a real packer, so reading is not affected by the held one. Gives -1 when there
    // is no document to read.
    int LevelOnDisk() {
        auto document = SavePacker().Unpack(Eng::Files::ReadAll(file_->filename()));
        return document ? (*document)["LevelSave"]["Level"].get<int>() : -1;
    }
    bool RunUntil(const std::function<bool()>& done) { return RunFramesUntil(harness_, done); }

    Eng::Testing::EngineHarness harness_;
    std::shared_ptr<LocalSaveWorker> file_ = std::make_shared<LocalSaveWorker>();
    std::shared_ptr<HeldBackPacker> packer_ = std::make_shared<HeldBackPacker>();
};

TEST_F(SaveWorkerTest, WritesOnTheMainThreadAfterPackingAndBothOriginsAlike) {
    SaveWorker worker(file_, std::make_shared<LocalSaveWorker>(), packer_, std::make_shared<SaveParser>());
    auto task = worker.Write(SaveOfLevel(3));
    // Returns at once while packing waits. (Once the packer is free the pack may even finish
    // before Write returns, and the write then follows on the main thread at once.)
    EXPECT_FALSE(task.IsCompleted());
    packer_->Release();
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(LevelOnDisk(), 3);
    // Each pack uses a fresh vector, so two packs of one save would differ. Equal bytes in the
    // file and its backup show that one packed result went to both origins.
    EXPECT_EQ(Eng::Files::ReadAll(file_->filename()), Eng::Files::ReadAll(Eng::Files::BackupPath(file_->filename())));
}

// Notes on which thread each write comes.
class ThreadNotingIo : public ISaveIoWorker {
public:
    Eng::Task<std::optional<std::string>> Read(std::optional<std::string>) override {
        return Eng::Task<std::optional<std::string>>::FromResult(std::nullopt);
    }
    Eng::Task<bool> Write(std::string, std::optional<std::string>) override {
        // Adds one entry per call, so comparing with {true} checks the number of writes as well as
        // the thread.
        onMain.push_back(Eng::MainThread::IsCurrent() && !Eng::WorkerPool::IsWorkerThread());
        return Eng::Task<bool>::FromResult(true);
    }
    std::vector<bool> onMain;
};

TEST_F(SaveWorkerTest, BothWritesComeBackToTheMainThreadAfterPackingOnAWorker) {
    auto local = std::make_shared<ThreadNotingIo>();
    auto remote = std::make_shared<ThreadNotingIo>();
    SaveWorker worker(local, remote, packer_, std::make_shared<SaveParser>());
    auto task = worker.Write(SaveOfLevel(4));
    packer_->Release();
    ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
    task.Result();
    EXPECT_EQ(local->onMain, (std::vector<bool>{true}));
    EXPECT_EQ(remote->onMain, (std::vector<bool>{true}));
}

TEST_F(SaveWorkerTest, EarlierSaveFinishingLastIsNotWrittenOverALaterOne) {
    SaveWorker worker(file_, file_, packer_, std::make_shared<SaveParser>());
    // The counter is static and shared by all workers in the process, so the test compares with
    // its value beforehand and not with zero.
    const auto droppedBefore = SaveWorker::droppedOutOfOrder();
    auto earlier = worker.Write(SaveOfLevel(1));
    // Save 1 must have entered the packer before save 2 is created; otherwise save 2 could be the
    // one that gets blocked.
    ASSERT_TRUE(RunUntil([&] { return packer_->holdsFirst(); }));
    auto later = worker.Write(SaveOfLevel(2));
    ASSERT_TRUE(RunUntil([&] { return later.IsCompleted(); }));
    EXPECT_EQ(LevelOnDisk(), 2);

    packer_->Release();
    ASSERT_TRUE(RunUntil([&] { return earlier.IsCompleted(); }));
    // Being overtaken is not a failure: the dropped save's task completes successfully, and the
    // disk keeps level 2.
    EXPECT_TRUE(earlier.IsCompletedSuccessfully());
    EXPECT_EQ(LevelOnDisk(), 2);
    EXPECT_EQ(SaveWorker::droppedOutOfOrder(), droppedBefore + 1);
    EXPECT_TRUE(harness_.capture().Contains("A newer save was written first"));
}

TEST_F(SaveWorkerTest, SaveThatCannotBePackedWritesNothingAndReachesTheUncaughtErrors) {
    // Nothing should be held here, since the failure comes after the gate.
    packer_->Release();
    // The failure is reported on whichever thread let go of the task last.
    std::mutex mutex;
    std::vector<std::string> uncaught;
    auto previous = Eng::UncaughtErrors::SetHandler([&](std::exception_ptr error) {
        std::lock_guard lock(mutex);
        uncaught.push_back(Eng::DescribeException(error));
    });
    {
        SaveWorker worker(file_, file_, packer_, std::make_shared<SaveParser>());
        worker.Write(SaveOfLevel(666));  // the scheduler drops the task the same way
        ASSERT_TRUE(RunUntil([&] {
            std::lock_guard lock(mutex);
            return !uncaught.empty();
        }));
    }
    // The handler refers to the local mutex and list, so it is replaced before they go out of
    // scope.
    Eng::UncaughtErrors::SetHandler(previous);
    std::lock_guard lock(mutex);
    EXPECT_NE(uncaught[0].find("cannot pack this one"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file_->filename()));
}

TEST_F(SaveWorkerTest, SavesOnTheirWayAtShutdownAreWrittenNotLost) {
    SaveWorker worker(file_, file_, packer_, std::make_shared<SaveParser>());
    worker.Write(SaveOfLevel(1));
    worker.Write(SaveOfLevel(2));
    ASSERT_TRUE(RunUntil([&] { return packer_->holdsFirst(); }));
    // The first save is still packing when the engine goes; another thread lets it finish.
    std::thread releaser([packer = packer_] { packer->Release(); });
    harness_.Shutdown();
    releaser.join();
    // Level 2 is expected whichever save was held, because an earlier save is either written
    // before the later one or dropped.
    EXPECT_EQ(LevelOnDisk(), 2);
    EXPECT_EQ(Eng::Files::ReadAll(file_->filename()), Eng::Files::ReadAll(Eng::Files::BackupPath(file_->filename())));
}

TEST_F(SaveWorkerTest, GetRawSaveIsThePackedDocument) {
    SaveWorker worker(file_, file_, std::make_shared<SavePacker>(), std::make_shared<SaveParser>());
    const std::string raw = worker.GetRawSave(SaveOfLevel(9));
    EXPECT_EQ((*SavePacker().Unpack(raw))["LevelSave"]["Level"], 9);
    // Data from InitialSaveData() is refused with an exception instead of giving an empty string.
    EXPECT_THROW(worker.GetRawSave(InitialSaveData()), std::invalid_argument);
}

}  // namespace
}  // namespace Vorn::Saves::Testing
