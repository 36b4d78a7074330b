// The awaiting helpers.
#include "src/core/tools/AsyncTools.h"

#include <atomic>
#include <mutex>

#include <unistd.h>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/MainThread.h"
#include "engine/async/TaskCombinators.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/core/tools/NextFrameHelper.h"

namespace Vorn::Core {

namespace {

// Builds awaiters for delays, frames, threads and engine operations, and routes each continuation
// to the place where it must resume. The GetAwaiter overloads and the thread and frame switches
// return an awaiter; when it reports that it is not completed, its OnCompleted passes the job to
// the next-frame queue, a context, the worker pool or a timed queue. This process-wide state holds
// the main thread's identity, written by Initialize, and three reusable awaiters made on first
// need.
struct State {
    std::atomic<std::uint32_t> mainThreadId{0};
    std::atomic<Eng::SynchronizationContext*> mainContext{nullptr};
    std::once_flag awaitersMade;
    AsyncTools::AwaiterPtr toMainThread;
    AsyncTools::AwaiterPtr toThreadPool;
    AsyncTools::AwaiterPtr nextFrame;
};

// A function-local static is built on first use, even when several threads arrive together, so
// callers need not wait for Initialize.
State& Shared() {
    static State state;
    return state;
}

std::uint32_t CurrentThreadId() { return static_cast<std::uint32_t>(::gettid()); }

// The shared awaiters hold no per-engine state (the main thread's context lives for the
// process), so they are made once and survive engine restarts.
void MakeAwaiters() {
    // Callers arriving together wait here until all three pointers are set, so they can then be
    // read without a lock.
    std::call_once(Shared().awaitersMade, [] {
        Shared().toMainThread =
            std::make_shared<AsyncTools::SynchronizationContextAwaiter>(&Eng::MainThread::Context());
        Shared().toThreadPool = std::make_shared<AsyncTools::ThreadPoolContextAwaiter>();
        Shared().nextFrame = std::make_shared<AsyncTools::NextFrameAwaiter>();
    });
}

// The awaiters need the engine's async runtime; asking on the engine's thread installs it.
void EnsureRuntime() { Eng::MainThread::IsCurrent(); }

}  // namespace

void AsyncTools::Initialize() {
    // Installing the runtime makes this thread the main thread with its context.
    Eng::AsyncRuntime::Current();
    Shared().mainThreadId = CurrentThreadId();
    Shared().mainContext = Eng::SynchronizationContext::Current();
    MakeAwaiters();
}

// Returns 0 until Initialize has run.
std::uint32_t AsyncTools::MainThreadId() { return Shared().mainThreadId; }

Eng::SynchronizationContext* AsyncTools::MainThreadContext() { return Shared().mainContext; }

bool AsyncTools::IsMainThread() { return Eng::MainThread::IsCurrent(); }

void AsyncTools::WhereAmI(std::string_view text) {
    // The frame count is read only on the main thread; other threads log their system thread id.
    if (IsMainThread())
        Eng::Log::Info(std::string(text) + ": main thread, frame: " +
                       std::to_string(Eng::Time::frameCount()));
    else
        Eng::Log::Info(std::string(text) + ": background thread, id: " +
                       std::to_string(CurrentThreadId()));
}

AsyncTools::AwaiterPtr AsyncTools::GetAwaiter(float seconds) {
    EnsureRuntime();
    // DelayAwaiter reports a wait of zero as already completed, so without this branch the main
    // thread would carry on without giving up a frame.
    if (seconds <= 0.0f && Eng::SynchronizationContext::Current() != nullptr) return NextFrame();
    return std::make_shared<DelayAwaiter>(seconds);
}

AsyncTools::AwaiterPtr AsyncTools::GetAwaiter(int seconds) {
    return GetAwaiter(static_cast<float>(seconds));
}

AsyncTools::AwaiterPtr AsyncTools::GetAwaiter(Eng::SynchronizationContext* context) {
    return std::make_shared<SynchronizationContextAwaiter>(context);
}

AsyncTools::AwaiterPtr AsyncTools::GetAwaiter(Eng::AsyncOperationPtr operation) {
    return std::make_shared<AsyncOperationAwaiter>(std::move(operation));
}

Eng::Task<> AsyncTools::GetAwaiter(const std::vector<Eng::Task<>>& tasks) {
    return Eng::WhenAll(tasks);
}

Eng::Task<int> AsyncTools::GetAwaiter(Eng::ChildProcess process) { return process.ExitCode(); }

AsyncTools::AwaiterPtr AsyncTools::ToMainThread() {
    EnsureRuntime();
    // Repeated here so that a call made before Initialize still gets an awaiter and not a null
    // pointer.
    MakeAwaiters();
    return Shared().toMainThread;
}

AsyncTools::AwaiterPtr AsyncTools::ToThreadPool() {
    EnsureRuntime();
    MakeAwaiters();
    return Shared().toThreadPool;
}

AsyncTools::AwaiterPtr AsyncTools::NextFrame() {
    EnsureRuntime();
    MakeAwaiters();
    return Shared().nextFrame;
}

void AsyncTools::NextFrameAwaiter::OnCompleted(Eng::Job continuation) {
    NextFrameHelper::Enqueue(std::move(continuation));
}

AsyncTools::DelayAwaiter::DelayAwaiter(double seconds)
    : seconds_(seconds), context_(Eng::SynchronizationContext::Current()) {}

void AsyncTools::DelayAwaiter::OnCompleted(Eng::Job continuation) {
    // Whole milliseconds, as the delay is counted. NOTE: multiplied at the precision the
    // seconds were given in (float): in double, 0.29f is 289.99999 ms and would lose one.
    const float milliseconds = static_cast<float>(seconds_) * 1000.0f;
    // The cast drops the fraction: 0.0015 s gives 1.5 ms, then 1 ms, then 0.001 s. A wait under 1
    // ms becomes 0 here but still goes through the queue, because IsCompleted tests the original
    // seconds.
    const double seconds = static_cast<double>(static_cast<std::int64_t>(milliseconds)) / 1000.0;
    // Only the main thread uses the runtime directly; other threads hand the delay over through
    // MainThread. Both paths pass the captured context, so the awaiting thread does not decide
    // where the continuation resumes.
    if (Eng::MainThread::IsCurrent())
        Eng::AsyncRuntime::Current().QueueAfter(seconds, context_, std::move(continuation));
    else
        Eng::MainThread::PostAfter(seconds, context_, std::move(continuation));
}

bool AsyncTools::SynchronizationContextAwaiter::IsCompleted() const {
    return context_ == nullptr || context_ == Eng::SynchronizationContext::Current();
}

void AsyncTools::SynchronizationContextAwaiter::OnCompleted(Eng::Job continuation) {
    // The context cannot be null here: IsCompleted answers true for null, and co_await calls
    // OnCompleted only after a false answer.
    context_->Post(std::move(continuation));
}

void AsyncTools::ThreadPoolContextAwaiter::OnCompleted(Eng::Job continuation) {
    Eng::WorkerPool::Shared().Post(std::move(continuation));
}

void AsyncTools::AsyncOperationAwaiter::OnCompleted(Eng::Job continuation) {
    // Checked from the next frame on; the job carries the continuation until it runs.
    struct Check {
        Eng::AsyncOperationPtr operation;
        // std::function needs a copyable target, and each new check copies this struct. The copies
        // share one job, which is run once because running it ends the chain: if the third check
        // finds the operation done, there were two re-queues and then Run.
        std::shared_ptr<Eng::Job> continuation;
        void operator()() const {
            if (operation->isDone())
                continuation->Run();
            else
                NextFrameHelper::Enqueue(std::function<void()>(*this));
        }
    };
    NextFrameHelper::Enqueue(Eng::Job(std::function<void()>(
        Check{operation_, std::make_shared<Eng::Job>(std::move(continuation))})));
}

}  // namespace Vorn::Core
