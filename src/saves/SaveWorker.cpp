// Packing off the main thread and writing in creation order.
#include "src/saves/SaveWorker.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "engine/async/Awaiters.h"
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

}  // namespace

SaveWorker::SaveWorker(Eng::Injector& injector)
    : SaveWorker(injector.Resolve<ISaveIoWorker>(SaveOrigin::Local), injector.Resolve<ISaveIoWorker>(SaveOrigin::Remote),
                 injector.Resolve<ISavePacker>(), injector.Resolve<ISaveParser>()) {}

SaveWorker::SaveWorker(std::shared_ptr<ISaveIoWorker> localWorker, std::shared_ptr<ISaveIoWorker> remoteWorker,
                       std::shared_ptr<ISavePacker> packer, std::shared_ptr<ISaveParser> parser)
    : localWorker_(std::move(localWorker)),
      remoteWorker_(std::move(remoteWorker)),
      packer_(std::move(packer)),
      parser_(std::move(parser)) {}

std::uint64_t SaveWorker::droppedOutOfOrder() { return Order().dropped.load(); }

std::string SaveWorker::GetRawSave(const SaveData& saveData) const { return RawSave(*packer_, *parser_, saveData); }

// NOTE: the coroutine holds copies of the workers, the packer and the parser, so it stays
// valid even if this SaveWorker goes away while a save is packing.
Eng::Task<> SaveWorker::Write(SaveData saveData) {
    WriteOrder& order = Order();
    const std::uint64_t number = order.nextNumber.fetch_add(1) + 1;
    auto local = localWorker_;
    auto remote = remoteWorker_;
    auto packer = packer_;
    auto parser = parser_;

    // NOTE: the job is a named local holding shared state only; g++ 12 mishandles a lambda
    // temporary with non-trivial captures handed straight to a coroutine inside co_await.
    auto save = std::make_shared<const SaveData>(std::move(saveData));
    auto pack = [save, packer, parser] { return RawSave(*packer, *parser, *save); };
    std::string bytes = co_await Eng::RunOnWorkerPool(pack);
    co_await Eng::SwitchToMainThread();

    Eng::Task<bool> localWrite;
    {
        std::lock_guard lock(order.lock);
        if (number < order.lastWritten) {
            order.dropped.fetch_add(1);
            Eng::Log::Info("A newer save was written first; save " + std::to_string(number) + " is not written");
            co_return;
        }
        order.lastWritten = number;
        localWrite = local->Write(bytes, std::nullopt);
    }
    co_await localWrite;
    co_await remote->Write(std::move(bytes), std::nullopt);
}

}  // namespace Vorn::Saves
