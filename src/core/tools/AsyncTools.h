// AsyncTools: waits for seconds, frames, threads and engine operations, for game code.
#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/ChildProcess.h"
#include "engine/async/Job.h"
#include "engine/async/SynchronizationContext.h"
#include "engine/async/Task.h"
#include "engine/core/AsyncOperation.h"

namespace Vorn::Core {

// Process-wide. Continuations of main-thread, delay and next-frame waits run on the main
// thread; a delay awaited off the main thread resumes on a worker. After ToThreadPool() code
// must not touch engine objects until it comes back through ToMainThread().
class AsyncTools {
public:
    // Something to co_await: asked IsCompleted first; when false the continuation is handed
    // to OnCompleted, which must run it exactly once (or drop the job, freeing the frame,
    // when it can never run).
    class Awaiter {
    public:
        virtual ~Awaiter() = default;
        virtual bool IsCompleted() const = 0;
        virtual void OnCompleted(Eng::Job continuation) = 0;
        virtual void GetResult() {}
    };
    using AwaiterPtr = std::shared_ptr<Awaiter>;

    // Never completed: the continuation runs in the next frame's update (NextFrameHelper).
    // Awaited off the main thread, it is handed to the main thread first and runs in the
    // frame after the one that takes it in, on the main thread.
    class NextFrameAwaiter : public Awaiter {
    public:
        bool IsCompleted() const override { return false; }
        void OnCompleted(Eng::Job continuation) override;
    };
    // Completed when `seconds` is not positive; otherwise after that many real seconds (in
    // whole milliseconds) the continuation is posted to the context captured when the awaiter
    // was made, or run on a worker when none was.
    class DelayAwaiter : public Awaiter {
    public:
        explicit DelayAwaiter(double seconds);
        bool IsCompleted() const override { return seconds_ <= 0.0; }
        void OnCompleted(Eng::Job continuation) override;

    private:
        double seconds_;
        Eng::SynchronizationContext* context_;
    };
    // Completed when the context is none or the current one; else posts the continuation.
    class SynchronizationContextAwaiter : public Awaiter {
    public:
        explicit SynchronizationContextAwaiter(Eng::SynchronizationContext* context)
            : context_(context) {}
        bool IsCompleted() const override;
        void OnCompleted(Eng::Job continuation) override;

    private:
        Eng::SynchronizationContext* context_;
    };
    // Completed off the main thread; else queues the continuation on the worker pool.
    class ThreadPoolContextAwaiter : public Awaiter {
    public:
        bool IsCompleted() const override { return !IsMainThread(); }
        void OnCompleted(Eng::Job continuation) override;
    };
    // Completed when the operation is done; else checked on the next frame and again on each
    // frame after until it is; the continuation runs on the main thread.
    class AsyncOperationAwaiter : public Awaiter {
    public:
        explicit AsyncOperationAwaiter(Eng::AsyncOperationPtr operation)
            : operation_(std::move(operation)) {}
        bool IsCompleted() const override { return !operation_ || operation_->isDone(); }
        void OnCompleted(Eng::Job continuation) override;

    private:
        Eng::AsyncOperationPtr operation_;
    };

    // Run by the engine when the game loads, on the main thread, before the first scene.
    static void Initialize();

    static std::uint32_t MainThreadId();
    static Eng::SynchronizationContext* MainThreadContext();

    // A wait of `seconds` real seconds. Not positive and with a context (the main thread):
    // the shared next-frame awaiter, so the wait lasts one frame; not positive without one:
    // completes at once.
    static AwaiterPtr GetAwaiter(float seconds);
    static AwaiterPtr GetAwaiter(int seconds);
    static AwaiterPtr GetAwaiter(Eng::SynchronizationContext* context);
    static AwaiterPtr GetAwaiter(Eng::AsyncOperationPtr operation);
    // Every task of the collection.
    static Eng::Task<> GetAwaiter(const std::vector<Eng::Task<>>& tasks);
    // The process's exit code.
    static Eng::Task<int> GetAwaiter(Eng::ChildProcess process);

    static AwaiterPtr ToMainThread();
    static AwaiterPtr ToThreadPool();
    static AwaiterPtr NextFrame();

    static bool IsMainThread();
    // Logs "{text}: main thread, frame: {n}" or "{text}: background thread, id: {id}".
    static void WhereAmI(std::string_view text);

    // Download on the worker pool over HTTP or HTTPS (other schemes are refused); awaiting
    // the task resumes on the awaiter's context (the main thread when awaited there). A failed
    // transfer or an HTTP status of 400 and above fails the task; canceling the token stops
    // the transfer and cancels the task.
    static Eng::Task<std::vector<std::uint8_t>> DownloadAsBytesAsync(
        std::string address, Eng::CancellationToken cancellation = {});
    static Eng::Task<std::string> DownloadAsStringAsync(std::string address,
                                                        Eng::CancellationToken cancellation = {});
};

// co_await on an awaiter.
struct AwaiterAdapter {
    AsyncTools::AwaiterPtr awaiter;
    bool await_ready() const { return awaiter->IsCompleted(); }
    void await_suspend(std::coroutine_handle<> waiter) const {
        // NOTE: the awaiter may resume the waiter (and so free this adapter) on another
        // thread before OnCompleted returns; the local copy keeps the awaiter alive.
        auto keep = awaiter;
        keep->OnCompleted(Eng::Job(waiter));
    }
    void await_resume() const { awaiter->GetResult(); }
};
inline AwaiterAdapter operator co_await(AsyncTools::AwaiterPtr awaiter) {
    return AwaiterAdapter{std::move(awaiter)};
}

}  // namespace Vorn::Core
