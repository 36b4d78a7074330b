// Awaiting frames, delays, threads and engine operations.
#include "engine/async/Awaiters.h"

#include <atomic>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/MainThread.h"
#include "engine/async/WorkerPool.h"

namespace Eng {

namespace {

// The runtime, for code that must be on the main thread.
AsyncRuntime& MainThreadRuntime(const char* what) {
    if (MainThread::IsCurrent()) return AsyncRuntime::Current();
    throw std::logic_error(std::string(what) + " can only be awaited on the main thread");
}

// A delay that can also end by cancellation: whoever claims the waiter first resumes it.
// NOTE: the frame loop's timer holds the only strong reference; if the timer is dropped at
// shutdown, this state goes and frees the waiter's frame. The cancellation callback holds a
// weak one so that it cannot keep the frame alive in a cycle.
struct CancelableDelay {
    std::coroutine_handle<> waiter;
    std::atomic<bool> claimed{false};
    bool* canceled = nullptr;  // in the awaiter, inside the waiter's frame
    SynchronizationContext* target = nullptr;
    CancellationRegistration registration;

    // Returns the waiter if this call won it.
    std::coroutine_handle<> Claim(bool asCanceled) {
        if (claimed.exchange(true, std::memory_order_acq_rel)) return {};
        *canceled = asCanceled;
        return std::exchange(waiter, {});
    }
    ~CancelableDelay() {
        if (waiter) Detail::DestroyFrames({waiter});
    }
};

void PostTo(SynchronizationContext* target, Job job) {
    if (target)
        target->Post(std::move(job));
    else
        WorkerPool::Shared().Post(std::move(job));
}

void Schedule(bool main, double seconds, SynchronizationContext* target, Job job) {
    if (main)
        AsyncRuntime::Current().QueueAfter(seconds, target, std::move(job));
    else
        MainThread::PostAfter(seconds, nullptr, std::move(job));
}

class DelayAwaiter {
public:
    DelayAwaiter(double seconds, CancellationToken token)
        : seconds_(seconds), token_(std::move(token)) {}
    bool await_ready() const noexcept { return false; }

    // NOTE: once the waiter is handed on it may resume (and free this awaiter) on another
    // thread, so only locals are used after that point.
    void await_suspend(std::coroutine_handle<> waiter) {
        const bool main = MainThread::IsCurrent();
        SynchronizationContext* target = main ? &MainThread::Context() : nullptr;
        const double seconds = seconds_;
        if (!token_.CanBeCanceled()) {
            Schedule(main, seconds, target, Job(waiter));
            return;
        }
        const CancellationToken token = token_;
        auto state = std::make_shared<CancelableDelay>();
        state->waiter = waiter;
        state->canceled = &canceled_;
        state->target = target;
        std::weak_ptr<CancelableDelay> weak = state;
        // Registered before the timer exists, so the timer cannot win before this returns.
        auto registration = token.Register([weak] {
            if (auto s = weak.lock())
                if (auto w = s->Claim(true)) PostTo(s->target, Job(w));
        });
        state->registration = std::move(registration);
        Schedule(main, seconds, target, Job([state] {
                     if (auto w = state->Claim(false)) Detail::Resume(w);
                 }));
    }
    void await_resume() const {
        if (canceled_) throw OperationCanceled();
    }

private:
    double seconds_;
    CancellationToken token_;
    bool canceled_ = false;
};

}  // namespace

void NextFrameAwaiter::await_suspend(std::coroutine_handle<> waiter) const {
    MainThreadRuntime("NextFrame").QueueNextFrame(Job(waiter));
}

Task<> Delay(double seconds, CancellationToken token) {
    token.ThrowIfCancellationRequested();
    if (seconds <= 0.0) {
        if (!MainThread::IsCurrent()) co_return;
        co_await NextFrame();
        token.ThrowIfCancellationRequested();
        co_return;
    }
    co_await DelayAwaiter(seconds, std::move(token));
}

bool MainThreadAwaiter::await_ready() const { return MainThread::IsCurrent(); }

void MainThreadAwaiter::await_suspend(std::coroutine_handle<> waiter) const {
    MainThread::Post(Job(waiter));
}

bool WorkerPoolAwaiter::await_ready() const { return !MainThread::IsCurrent(); }

void WorkerPoolAwaiter::await_suspend(std::coroutine_handle<> waiter) const {
    WorkerPool::Shared().Post(Job(waiter));
}

void OperationAwaiter::await_suspend(std::coroutine_handle<> waiter) const {
    MainThreadRuntime("An engine operation").QueueWhenDone(operation_, Job(waiter));
}

}  // namespace Eng
