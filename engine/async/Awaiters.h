// What a Task can wait for besides other tasks: frames, delays, threads, engine operations.
#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/AsyncOperation.h"

namespace Eng {

// co_await NextFrame(): resumes in the Update hooks of the next frame. Main thread only
// (elsewhere the co_await throws std::logic_error).
struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const noexcept {}
};
inline NextFrameAwaiter NextFrame() { return {}; }

// Completes after `seconds` of the engine's clock, whatever the time scale or pauses.
// Awaited on the main thread it resumes there, from the frame loop; awaited on another
// thread it resumes on a worker. Zero or less, started on the main thread, lasts until the
// next frame (like NextFrame()); started elsewhere it completes at once. Canceling the token
// ends it early as canceled (resuming where it would have resumed).
Task<> Delay(double seconds, CancellationToken token = {});

// co_await SwitchToMainThread(): continues on the main thread; inline when already there,
// else from the main-thread queue (in the current or the next frame).
struct MainThreadAwaiter {
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const noexcept {}
};
inline MainThreadAwaiter SwitchToMainThread() { return {}; }

// co_await SwitchToWorkerPool(): continues on a thread of the shared worker pool; inline
// when not on the main thread. Code after it must not touch engine objects until it comes
// back through SwitchToMainThread().
struct WorkerPoolAwaiter {
    bool await_ready() const;
    void await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const noexcept {}
};
inline WorkerPoolAwaiter SwitchToWorkerPool() { return {}; }

// co_await operation: continues once the engine operation is done; inline when it is, else
// checked once per frame from the next frame on. Main thread only.
class OperationAwaiter {
public:
    explicit OperationAwaiter(AsyncOperationPtr operation) : operation_(std::move(operation)) {}
    bool await_ready() const { return !operation_ || operation_->isDone(); }
    void await_suspend(std::coroutine_handle<> waiter) const;
    void await_resume() const noexcept {}

private:
    AsyncOperationPtr operation_;
};
inline OperationAwaiter operator co_await(AsyncOperationPtr operation) {
    return OperationAwaiter(std::move(operation));
}

// Runs `work` on the worker pool. Like any task, awaiting it resumes where the awaiter was
// (the main thread, for main-thread code); ConfigureAwait(false) stays on the worker.
template <typename F>
auto RunOnWorkerPool(F work) -> Task<std::invoke_result_t<F&>> {
    co_await SwitchToWorkerPool();
    co_return work();
}

}  // namespace Eng
