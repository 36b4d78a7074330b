// Cancellation sources, tokens and registrations.
#include "engine/async/Cancellation.h"

#include <atomic>
#include <condition_variable>
#include <thread>

#include "engine/async/Task.h"
#include "engine/async/UncaughtErrors.h"

namespace Eng {

namespace Detail {

// Shared state and logic behind cancellation sources, tokens and registrations, which hold it
// through a shared_ptr. Register adds a callback under the mutex, Cancel sets the flag and then
// runs the callbacks one at a time with the mutex released, and Reset takes a callback out again.
// Reset waits if another thread is running that callback, so its owner can then free what the
// callback uses.
struct CancellationState {
    std::mutex mutex;
    std::condition_variable callbackDone;
    std::atomic<bool> canceled{false};
    struct Entry {
        std::uint64_t id;
        std::function<void()> callback;
    };
    std::vector<Entry> callbacks;
    // Starts at 1 because 0 in `running` means that no callback is running.
    std::uint64_t nextId = 1;
    // The callback Cancel runs right now, so that unregistering waits for it to end.
    std::uint64_t running = 0;
    std::thread::id cancelingThread;
};

}  // namespace Detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // The old callback is unregistered first, which may block until it has finished.
        Reset();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void CancellationRegistration::Reset() {
    if (!state_) return;
    // Taking the pointer out makes a second Reset do nothing, and the local copy keeps the mutex
    // alive during the wait.
    auto state = std::move(state_);
    std::unique_lock lock(state->mutex);
    std::erase_if(state->callbacks, [&](const auto& e) { return e.id == id_; });
    // The canceling thread is exempt, since a callback that resets its own registration would wait
    // for itself forever.
    if (state->running == id_ && state->cancelingThread != std::this_thread::get_id())
        state->callbackDone.wait(lock, [&] { return state->running != id_; });
    id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->canceled.load(std::memory_order_acquire);
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceled("The operation was canceled.");
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state_) return {};
    {
        std::lock_guard lock(state_->mutex);
        // Cancel sets the flag under the same mutex, so a callback is either listed in time for
        // Cancel's loop or run below, never lost.
        if (!state_->canceled.load(std::memory_order_acquire)) {
            const auto id = state_->nextId++;
            state_->callbacks.push_back({id, std::move(callback)});
            return CancellationRegistration(state_, id);
        }
    }
    // Called without the lock, so the callback may use the same token or source.
    callback();
    return {};
}

CancellationSource::CancellationSource() : state_(std::make_shared<Detail::CancellationState>()) {}

bool CancellationSource::IsCancellationRequested() const {
    return state_->canceled.load(std::memory_order_acquire);
}

void CancellationSource::Cancel() {
    std::unique_lock lock(state_->mutex);
    // A second call returns here, even while the first is still running callbacks.
    if (state_->canceled.exchange(true, std::memory_order_acq_rel)) return;
    state_->cancelingThread = std::this_thread::get_id();
    while (!state_->callbacks.empty()) {
        // Taken off the list before unlocking, because callbacks may be unregistered while the
        // mutex is free.
        auto entry = std::move(state_->callbacks.front());
        state_->callbacks.erase(state_->callbacks.begin());
        state_->running = entry.id;
        lock.unlock();
        try {
            entry.callback();
        } catch (...) {
            UncaughtErrors::Report(std::current_exception());
        }
        lock.lock();
        state_->running = 0;
        state_->callbackDone.notify_all();
    }
}

}  // namespace Eng
