// AsyncRuntime: the per-engine part of the async machinery, driven by the frame loop.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Job.h"
#include "engine/async/MainThread.h"
#include "engine/async/RoutineScheduler.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"

namespace Eng {

// Made on first use for the running engine (on its thread, which becomes the main thread)
// and shut down with it. Its Update hooks run, in this order:
//   100 frame routines, 200 next-frame jobs, 210 due timers, 220 engine operations polled,
//   300 the main-thread queue (jobs posted from any thread, and main-thread timers).
// After shutdown every queued coroutine has been freed unresumed and new work is dropped
// the same way.
// Main thread only, except where a member says otherwise.
class AsyncRuntime {
public:
    static constexpr int kRoutineHookOrder = 100;
    static constexpr int kNextFrameHookOrder = 200;
    static constexpr int kTimerHookOrder = 210;
    static constexpr int kOperationHookOrder = 220;
    static constexpr int kMainQueueHookOrder = 300;

    explicit AsyncRuntime(Engine& engine);
    ~AsyncRuntime();
    AsyncRuntime(const AsyncRuntime&) = delete;
    AsyncRuntime& operator=(const AsyncRuntime&) = delete;

    // The running engine's runtime, made now if needed.
    static AsyncRuntime& Current();
    static AsyncRuntime* TryCurrent();

    Engine& engine() { return engine_; }
    RoutineScheduler& routines() { return routines_; }
    MainThreadQueue& mainQueue() { return *queue_; }

    // Runs the job in the Update hooks of the first frame after the current one.
    void QueueNextFrame(Job job);
    // Posts the job to `target` (or the worker pool when null) once `seconds` of the engine
    // clock have passed, whatever the time scale.
    void QueueAfter(double seconds, SynchronizationContext* target, Job job);
    // Checks the operation from the next frame on, once per frame; runs the job when done.
    void QueueWhenDone(AsyncOperationPtr operation, Job job);

    bool isShutDown() const { return shutDown_; }
    std::size_t nextFrameCount() const { return nextFrame_.size() - nextFrameHead_; }
    void Shutdown();

private:
    struct FrameJob {
        std::int64_t frame;
        Job job;
    };
    struct OperationJob {
        std::int64_t frame;
        AsyncOperationPtr operation;
        Job job;
    };
    void RunNextFrameJobs();
    void PollOperations();

    Engine& engine_;
    std::shared_ptr<MainThreadQueue> queue_;
    RoutineScheduler routines_;
    std::vector<FrameJob> nextFrame_;
    std::size_t nextFrameHead_ = 0;
    std::vector<OperationJob> operations_;
    std::vector<OperationJob> readyOperations_;
    std::vector<HookHandle> hooks_;
    bool shutDown_ = false;
};

}  // namespace Eng
