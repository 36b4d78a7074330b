// Packing off the main thread, writing in creation order, and writing what is left at shutdown.
#include "src/saves/SaveWorker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/async/Awaiters.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"

namespace Vorn::Saves {

namespace {

// Shared by every save worker of the process, as both origins may name the same file.
struct WriteOrder {
    std::mutex lock;
    std::atomic<std::uint64_t> nextNumber{0};
    std::uint64_t lastWritten = 0;  // guarded by `lock`
    std::atomic<std::uint64_t> dropped{0};
};

WriteOrder& Order() {
    static WriteOrder order;
    return order;
}

std::string RawSave(const ISavePacker& packer, const ISaveParser& parser, const SaveData& saveData) {
    if (!saveData.Result) throw std::invalid_argument("A save without a model cannot be written");
    return packer.Pack(parser.ToJson(*saveData.Result));
}

// How long the engine's shutdown waits for saves that are still packing.
constexpr auto kShutdownWait = std::chrono::seconds(5);

}  // namespace

// One save on its way to disk: packed on a worker, then settled (written or dropped) once,
// by its own continuation on the main thread or by the shutdown flush, whichever comes first.
struct SaveWorker::PendingSave {
    std::uint64_t number = 0;
    std::shared_ptr<ISaveIoWorker> local;
    std::shared_ptr<ISaveIoWorker> remote;

    std::mutex mutex;
    std::condition_variable packedSignal;
    bool packed = false;         // guarded by `mutex`
    std::string bytes;           // guarded by `mutex`
    std::exception_ptr failure;  // guarded by `mutex`
    std::atomic<bool> settled{false};
};

struct SaveWorker::InFlight {
    std::mutex mutex;
    std::vector<std::shared_ptr<PendingSave>> saves;  // guarded by `mutex`

    void Add(const std::shared_ptr<PendingSave>& save) {
        std::lock_guard lock(mutex);
        saves.push_back(save);
    }
    void Remove(const std::shared_ptr<PendingSave>& save) {
        std::lock_guard lock(mutex);
        std::erase(saves, save);
    }
    std::vector<std::shared_ptr<PendingSave>> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(saves, {});
    }
};

SaveWorker::SaveWorker(Eng::Injector& injector)
    : SaveWorker(injector.Resolve<ISaveIoWorker>(SaveOrigin::Local), injector.Resolve<ISaveIoWorker>(SaveOrigin::Remote),
                 injector.Resolve<ISavePacker>(), injector.Resolve<ISaveParser>()) {}

SaveWorker::SaveWorker(std::shared_ptr<ISaveIoWorker> localWorker, std::shared_ptr<ISaveIoWorker> remoteWorker,
                       std::shared_ptr<ISavePacker> packer, std::shared_ptr<ISaveParser> parser)
    : localWorker_(std::move(localWorker)),
      remoteWorker_(std::move(remoteWorker)),
      packer_(std::move(packer)),
      parser_(std::move(parser)),
      inFlight_(std::make_shared<InFlight>()) {
    // NOTE: the action holds the list, not this worker, so it is safe whichever goes first.
    if (auto* engine = Eng::Engine::TryCurrent()) {
        engine->AddShutdownAction([inFlight = inFlight_] { Flush(*inFlight); });
    }
}

SaveWorker::~SaveWorker() = default;

std::uint64_t SaveWorker::droppedOutOfOrder() { return Order().dropped.load(); }

std::string SaveWorker::GetRawSave(const SaveData& saveData) const { return RawSave(*packer_, *parser_, saveData); }

// NOTE: the coroutine holds the pending save (with its file workers), the packer and the
// parser, so it stays valid even if this SaveWorker goes away while a save is packing.
Eng::Task<> SaveWorker::Write(SaveData saveData) {
    auto pending = std::make_shared<PendingSave>();
    pending->number = Order().nextNumber.fetch_add(1) + 1;
    pending->local = localWorker_;
    pending->remote = remoteWorker_;
    auto inFlight = inFlight_;
    inFlight->Add(pending);

    // NOTE: the job and the tasks are named locals holding shared state only; g++ 12
    // mishandles temporaries with non-trivial destructors inside a co_await expression.
    auto save = std::make_shared<const SaveData>(std::move(saveData));
    auto pack = [save, packer = packer_, parser = parser_, pending] {
        std::string bytes;
        std::exception_ptr failure;
        try {
            bytes = RawSave(*packer, *parser, *save);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(pending->mutex);
            pending->bytes = std::move(bytes);
            pending->failure = failure;
            pending->packed = true;
        }
        pending->packedSignal.notify_all();
        return true;
    };
    auto packing = Eng::RunOnWorkerPool(pack);
    co_await packing;  // back on the main thread, where Write was called
    inFlight->Remove(pending);
    auto settling = Settle(pending);
    co_await settling;
}

Eng::Task<> SaveWorker::Settle(std::shared_ptr<PendingSave> save) {
    if (save->settled.exchange(true)) co_return;
    std::string bytes;
    {
        std::lock_guard lock(save->mutex);
        if (save->failure) std::rethrow_exception(save->failure);
        bytes = std::move(save->bytes);
    }
    WriteOrder& order = Order();
    Eng::Task<bool> localWrite;
    {
        std::lock_guard lock(order.lock);
        if (save->number < order.lastWritten) {
            order.dropped.fetch_add(1);
            Eng::Log::Info("A newer save was written first; save " + std::to_string(save->number) + " is not written");
            co_return;
        }
        order.lastWritten = save->number;
        localWrite = save->local->Write(bytes, std::nullopt);
    }
    co_await localWrite;
    auto remoteWrite = save->remote->Write(std::move(bytes), std::nullopt);
    co_await remoteWrite;
}

// At shutdown the main thread's queue stops, so the continuations of saves still on their
// way would never run: write them here, oldest first, once their packing is done.
void SaveWorker::Flush(InFlight& inFlight) {
    auto saves = inFlight.Take();
    std::sort(saves.begin(), saves.end(), [](const auto& a, const auto& b) { return a->number < b->number; });
    const auto deadline = std::chrono::steady_clock::now() + kShutdownWait;
    for (const auto& save : saves) {
        {
            std::unique_lock lock(save->mutex);
            if (!save->packedSignal.wait_until(lock, deadline, [&] { return save->packed; })) {
                Eng::Log::Error("Save " + std::to_string(save->number) + " was still packing at shutdown and is lost");
                continue;
            }
        }
        // A failure reaches the handler of uncaught errors when the task is dropped.
        Settle(save);
    }
}

}  // namespace Vorn::Saves
