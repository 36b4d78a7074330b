// The main thread's queue and its process-wide context.
#include "engine/async/MainThread.h"

#include <algorithm>
#include <atomic>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/UncaughtErrors.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Eng {

// Carries work from any thread to the main thread and holds the timers of delayed jobs. Posted
// jobs wait in a list until Drain swaps it out and runs them, while RunTimers moves due timers
// from a heap to their target context or the worker pool. MainThread::Post and PostAfter find the
// queue through process-wide state that Attach fills and Detach empties. The queue's mutex is
// released before jobs run or dropped jobs are freed, because both may post again.
MainThreadQueue::~MainThreadQueue() { Close(); }

void MainThreadQueue::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (!closed_) {
            pending_.push_back(std::move(job));
            return;
        }
    }
    // Dropped outside the lock: freeing a frame may post again.
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        // Jobs posted from here on go to the emptied pending list, so the list being run does not
        // grow and a running job can post without meeting a held lock.
        running_.swap(pending_);
    }
    for (auto& job : running_) {
        try {
            job.Run();
        } catch (...) {
            UncaughtErrors::Report(std::current_exception());
        }
    }
    running_.clear();
}

void MainThreadQueue::PostAt(double due, SynchronizationContext* target, Job job) {
    std::lock_guard lock(mutex_);
    if (closed_) return;  // dropped on return, outside the lock
    timers_.push_back(Timer{due, nextSequence_++, target, std::move(job)});
    // Later keeps the earliest due time in front and breaks ties by sequence: timers due at 2.0,
    // 1.5 and 1.5, added in that order, leave as second, third, first.
    std::push_heap(timers_.begin(), timers_.end(), Later);
}

void MainThreadQueue::RunTimers(double now) {
    // NOTE: the virtual clock sums frame lengths, so 90 frames of 1/60 s may fall a hair
    // short of 1.5 s; the tolerance keeps such a wait from costing an extra frame.
    constexpr double kTolerance = 1e-9;
    {
        std::lock_guard lock(mutex_);
        while (!timers_.empty() && timers_.front().due <= now + kTolerance) {
            std::pop_heap(timers_.begin(), timers_.end(), Later);
            dueTimers_.push_back(std::move(timers_.back()));
            timers_.pop_back();
        }
    }
    // Handed over without the lock, because the main thread's context posts back to the attached
    // queue and Post takes this same mutex.
    for (auto& timer : dueTimers_) {
        if (timer.target)
            timer.target->Post(std::move(timer.job));
        else
            WorkerPool::Shared().Post(std::move(timer.job));
    }
    dueTimers_.clear();
}

void MainThreadQueue::Close() {
    std::vector<Job> dropped;
    std::vector<Timer> droppedTimers;
    {
        std::lock_guard lock(mutex_);
        // Set under the same lock as the swaps, so a job posted at the same moment is either among
        // the dropped ones or refused. Destructors run by the clears below may post, and then find
        // the queue closed.
        closed_ = true;
        dropped.swap(pending_);
        droppedTimers.swap(timers_);
    }
    dropped.clear();
    droppedTimers.clear();
}

std::size_t MainThreadQueue::timerCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

std::size_t MainThreadQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

namespace {

struct MainThreadState {
    std::mutex mutex;
    std::shared_ptr<MainThreadQueue> queue;
    // Atomic so that IsCurrent and Id can read it without the mutex; the default id means no main
    // thread is attached.
    std::atomic<std::thread::id> id{};
};

MainThreadState& State() {
    static MainThreadState state;
    return state;
}

class MainThreadContext final : public SynchronizationContext {
public:
    void Post(Job job) override { MainThread::Post(std::move(job)); }
};

}  // namespace

SynchronizationContext& MainThread::Context() {
    static MainThreadContext context;
    return context;
}

void MainThread::Post(Job job) {
    std::shared_ptr<MainThreadQueue> queue;
    {
        std::lock_guard lock(State().mutex);
        // The copied pointer keeps the queue alive through the post even if Detach runs meanwhile.
        queue = State().queue;
    }
    if (queue) {
        queue->Post(std::move(job));
        return;
    }
    Log::Warning("A job for the main thread was dropped: no engine is running");
}

void MainThread::PostAfter(double seconds, SynchronizationContext* target, Job job) {
    std::shared_ptr<MainThreadQueue> queue;
    {
        std::lock_guard lock(State().mutex);
        queue = State().queue;
    }
    if (queue) {
        // With the current frame's clock at 10.0, a delay of 0.5 makes the timer due at 10.5.
        queue->PostAt(queue->Now() + seconds, target, std::move(job));
        return;
    }
    Log::Warning("A delayed job was dropped: no engine is running");
}

bool MainThread::IsCurrent() {
    const std::thread::id id = State().id.load(std::memory_order_acquire);
    if (id == std::this_thread::get_id()) return true;
    if (id != std::thread::id{}) return false;
    // No runtime attached yet: the engine's own thread is the main thread all the same, and
    // the runtime that attaches it is made on first use there.
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr || !engine->IsOwnThread()) return false;
    AsyncRuntime::Current();
    return State().id.load(std::memory_order_acquire) == std::this_thread::get_id();
}

std::thread::id MainThread::Id() { return State().id.load(std::memory_order_acquire); }

void MainThread::Attach(std::shared_ptr<MainThreadQueue> queue) {
    std::lock_guard lock(State().mutex);
    State().queue = std::move(queue);
    State().id.store(std::this_thread::get_id(), std::memory_order_release);
}

void MainThread::Detach(const MainThreadQueue& queue) {
    std::lock_guard lock(State().mutex);
    // A queue that has already been replaced must not detach its successor.
    if (State().queue.get() != &queue) return;
    State().queue.reset();
    State().id.store(std::thread::id{}, std::memory_order_release);
}

}  // namespace Eng
