// Writes a save through both origins: packed on the worker pool, written on the main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/async/Task.h"
#include "src/saves/SaveData.h"
#include "src/saves/SaveIo.h"
#include "src/saves/SavePacker.h"
#include "src/saves/SaveParser.h"

namespace Eng {
class Injector;
}

namespace Vorn::Saves {

class SavePipeline;

class ISaveWorker {
public:
    virtual ~ISaveWorker() = default;
    // Returns at once; the task completes when the save was written (or dropped).
    virtual Eng::Task<> Write(SaveData saveData) = 0;
};

// Rules:
// - Write is called on the main thread. The save is turned into bytes on the worker pool;
//   both file writes happen afterwards back on the main thread, the local one under the lock
//   all save workers share.
// - Saves are numbered when Write is called. A save whose bytes are ready after a later save
//   was already written is dropped, so a save created later is never overwritten on disk by
//   one created earlier, however the packing jobs finish.
// - A failure to make the bytes fails the task (nobody awaits it, so the handler of uncaught
//   errors logs it) and writes nothing; failed file writes are logged by the file workers.
// - At the engine's shutdown, saves still on their way are written (oldest first, once their
//   packing is done, waiting at most a few seconds) instead of being lost with the main
//   thread's queue.
// The records of `saveData` are read on the worker thread; they must not change any more.
class SaveWorker : public ISaveWorker {
public:
    explicit SaveWorker(Eng::Injector& injector);
    SaveWorker(std::shared_ptr<ISaveIoWorker> localWorker, std::shared_ptr<ISaveIoWorker> remoteWorker,
               std::shared_ptr<ISavePacker> packer, std::shared_ptr<ISaveParser> parser);

    ~SaveWorker() override;

    Eng::Task<> Write(SaveData saveData) override;
    // The document of the save's model, packed. Thread-safe.
    std::string GetRawSave(const SaveData& saveData) const;

    // How many saves were dropped because a later one had been written first.
    static std::uint64_t droppedOutOfOrder();

private:
    struct PendingSave;
    struct InFlight;
    static Eng::Task<> Settle(std::shared_ptr<PendingSave> save);
    static void Flush(InFlight& inFlight);

    std::shared_ptr<ISaveIoWorker> localWorker_;
    std::shared_ptr<ISaveIoWorker> remoteWorker_;
    std::shared_ptr<ISavePacker> packer_;
    std::shared_ptr<ISaveParser> parser_;
    std::shared_ptr<InFlight> inFlight_;
};

}  // namespace Vorn::Saves
