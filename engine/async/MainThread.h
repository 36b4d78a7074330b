// The main thread: its identity, its queue of posted work and its synchronisation context.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/async/Job.h"
#include "engine/async/SynchronizationContext.h"

namespace Eng {

// Jobs posted from any thread, run by the frame loop on the main thread. Each drain runs
// the jobs that were queued when it began, in the order they were posted; jobs posted while
// it runs wait for the next frame, so a job that posts itself again cannot stall a frame.
// It also keeps the timers of delays (from any thread), which the frame loop checks.
class MainThreadQueue {
public:
    MainThreadQueue() = default;
    ~MainThreadQueue();
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Thread-safe. After Close the job is dropped (a coroutine's frame is freed).
    void Post(Job job);
    // Main thread. A job's exception goes to UncaughtErrors; the others still run.
    void Drain();

    // Thread-safe. When the engine clock reaches `due` seconds, the job is posted to
    // `target`, or to the shared worker pool when `target` is null. Equal times keep the
    // order of the calls.
    void PostAt(double due, SynchronizationContext* target, Job job);
    // Main thread: hands every timer due at `now` to its target.
    void RunTimers(double now);
    // The engine clock as of the current frame, for threads that cannot read the clock.
    double Now() const { return now_.load(std::memory_order_acquire); }
    void SetNow(double now) { now_.store(now, std::memory_order_release); }

    // Drops what is queued (jobs and timers) and refuses what comes later.
    void Close();
    std::size_t pendingCount() const;
    std::size_t timerCount() const;

private:
    struct Timer {
        double due;
        std::uint64_t sequence;
        SynchronizationContext* target;
        Job job;
    };
    static bool Later(const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
    }

    mutable std::mutex mutex_;
    std::vector<Job> pending_;
    std::vector<Job> running_;  // kept between drains so that a steady frame allocates nothing
    std::vector<Timer> timers_;  // a heap, soonest first
    std::vector<Timer> dueTimers_;
    std::uint64_t nextSequence_ = 0;
    std::atomic<double> now_{0.0};
    bool closed_ = false;
};

// Process-wide view of the main thread. The engine's async runtime attaches its queue when
// it starts on the engine's thread and detaches it at shutdown; in between, Context() posts
// there. The context object itself lives for the whole process, so waits may capture it.
class MainThread {
public:
    // The main thread's synchronisation context (also SynchronizationContext::Current() on
    // the main thread while an engine runs).
    static SynchronizationContext& Context();
    // Thread-safe. With no engine attached, the job is dropped and a warning logged.
    static void Post(Job job);
    // True on the thread of the running engine. This is the one main-thread check: asked on
    // the engine's own thread before its async runtime exists, it installs the runtime there
    // (which attaches the main thread) and answers true.
    static bool IsCurrent();
    // The id of the main thread (default id while none is attached).
    static std::thread::id Id();

    // Thread-safe: a timer on the running engine's queue, `seconds` from its clock's time as
    // of the current frame (see MainThreadQueue::PostAt). Dropped with a warning when no
    // engine runs.
    static void PostAfter(double seconds, SynchronizationContext* target, Job job);

    static void Attach(std::shared_ptr<MainThreadQueue> queue);
    static void Detach(const MainThreadQueue& queue);
};

}  // namespace Eng
