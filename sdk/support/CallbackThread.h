// Where the outside services' stand-ins run their callbacks: a thread of their own, as the
// real services do, or the main thread's queue for tests that need a fixed order of frames.
#pragma once

#include <mutex>

#include "engine/async/Job.h"
#include "engine/async/SynchronizationContext.h"
#include "engine/async/WorkerPool.h"

namespace Sdk {

// A worker pool of one thread, as a place that jobs and timers can be posted to: jobs run one
// at a time in the order they were posted, a job's exception goes to the engine's handler of
// uncaught errors. The shared instance lives for the whole process, so timers may target it at
// any time; jobs still queued when it goes away are dropped (a coroutine's frame is freed).
class CallbackThread : public Eng::SynchronizationContext {
public:
    CallbackThread() : thread_(1) {}

    // Thread-safe. Never runs the job inline.
    void Post(Eng::Job job) override { thread_.Post(std::move(job)); }

    static CallbackThread& Shared();

private:
    Eng::WorkerPool thread_;
};

// Which thread a stand-in calls its listeners on. On the real clock a stand-in calls back on
// its own thread, as the service does on a device; on the virtual clock (tests, headless
// simulations) on the main thread, so that a run lands every callback in the same frame each
// time and stays repeatable.
enum class CallbackMode {
    // The service's own thread (CallbackThread::Shared()), as on a device: the game must
    // bring each callback over to its main thread itself.
    ServiceThread,
    // Posted to the main thread's queue and run by the frame loop: every callback lands in a
    // known frame, which tests on the virtual clock rely on.
    MainThread,
};

// Hands jobs and timers of a stand-in to the thread its mode names. Made on the main thread
// (it readies the running engine's timers and main-thread queue); used from any thread.
class CallbackDispatcher {
public:
    // The mode that suits the running engine's clock (see CallbackMode).
    CallbackDispatcher();
    explicit CallbackDispatcher(CallbackMode mode);

    CallbackMode mode() const;
    void SetMode(CallbackMode mode);

    // Runs `job` later on the mode's thread; never inline.
    void Dispatch(Eng::Job job) const;
    // Runs `job` on the mode's thread once `seconds` of the engine's clock have passed
    // (virtual in tests and headless runs). Dropped with a warning when no engine runs.
    void After(double seconds, Eng::Job job) const;

private:
    Eng::SynchronizationContext& Target() const;

    mutable std::mutex mutex_;
    CallbackMode mode_;
};

// For the game's side of a callback: runs `job` on the main thread, inline when called there,
// else posted to the main thread's queue (dropped with a warning when no engine runs).
void RunOnMainThread(Eng::Job job);

}  // namespace Sdk
