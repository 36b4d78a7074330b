// TaskCompletionSource<T>: a task completed by hand (callbacks, windows, services).
#pragma once

#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/async/Task.h"

namespace Eng {

// The producer side of a task that is not a coroutine. Copies share one source.
// - SetResult/SetException/SetCanceled complete the task and resume its waiters in the order
//   they started waiting, before returning: inline on the calling thread when they awaited
//   there (or on a thread without a context, or opted out), else by posting them back to the
//   context they awaited on (a service's thread completing a source that the main thread
//   awaits hands the continuation to the main thread's queue).
//   They throw std::logic_error when the task has completed already; the Try forms answer
//   false instead.
// - When the last copy of a source goes away without completing, the task can never
//   complete: its waiters are freed without resuming (see Task).
// Thread-safe: the first completion wins, whichever thread it comes from.
template <typename T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : core_(std::make_shared<Core>()) {}

    Task<T> GetTask() const { return Task<T>(core_->state); }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    void SetResult(U&& value) {
        if (!TrySetResult(std::forward<U>(value))) ThrowCompleted();
    }
    template <typename U = T>
        requires std::is_void_v<U>
    void SetResult() {
        if (!TrySetResult()) ThrowCompleted();
    }
    void SetException(std::exception_ptr error) {
        if (!TrySetException(error)) ThrowCompleted();
    }
    void SetCanceled() {
        if (!TrySetCanceled()) ThrowCompleted();
    }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U&& value) {
        if (!core_->Claim()) return false;
        core_->state->SetValue(std::forward<U>(value));
        Detail::FinishAndResume(*core_->state);
        return true;
    }
    template <typename U = T>
        requires std::is_void_v<U>
    bool TrySetResult() {
        if (!core_->Claim()) return false;
        Detail::FinishAndResume(*core_->state);
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (!core_->Claim()) return false;
        core_->state->SetError(error);
        Detail::FinishAndResume(*core_->state);
        return true;
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

private:
    struct Core {
        std::shared_ptr<Detail::TaskState<T>> state = std::make_shared<Detail::TaskState<T>>();
        std::atomic<bool> claimed{false};
        bool Claim() { return !claimed.exchange(true, std::memory_order_acq_rel); }
        ~Core() {
            if (!claimed.load(std::memory_order_acquire)) state->Abandon();
        }
    };

    [[noreturn]] static void ThrowCompleted() {
        throw std::logic_error(
            "An attempt was made to transition a task to a final state when it had already "
            "completed.");
    }

    std::shared_ptr<Core> core_;
};

}  // namespace Eng
