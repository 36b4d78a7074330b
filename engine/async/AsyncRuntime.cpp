// The per-engine async runtime.
#include "engine/async/AsyncRuntime.h"

#include <limits>

#include "engine/async/EngineLocal.h"
#include "engine/async/UncaughtErrors.h"

namespace Eng {

// Connects coroutine resumption to the engine's frame loop. The constructor attaches the
// main-thread queue and adds hooks whose order numbers fix the sequence within Update. The Queue
// methods only store a job, stamped with its frame or deadline, and a later hook runs it. Shutdown
// undoes the wiring and frees whatever is still waiting, and the destructor calls it too, so an
// earlier explicit call is fine.
AsyncRuntime::AsyncRuntime(Engine& engine)
    : engine_(engine), queue_(std::make_shared<MainThreadQueue>()), routines_(engine) {
    queue_->SetNow(engine_.clock().Now());
    MainThread::Attach(queue_);
    SynchronizationContext::SetCurrent(&MainThread::Context());
    // The lowest possible order puts the new time in the queue ahead of hooks with a higher order
    // in this phase.
    hooks_.push_back(engine_.AddHook(EnginePhase::EarlyUpdate, std::numeric_limits<int>::min(),
                                     [this] { queue_->SetNow(engine_.clock().Now()); }));
    hooks_.push_back(
        engine_.AddHook(EnginePhase::Update, kRoutineHookOrder, [this] { routines_.Step(); }));
    hooks_.push_back(engine_.AddHook(EnginePhase::Update, kNextFrameHookOrder,
                                     [this] { RunNextFrameJobs(); }));
    hooks_.push_back(engine_.AddHook(EnginePhase::Update, kTimerHookOrder,
                                     [this] { queue_->RunTimers(engine_.clock().Now()); }));
    hooks_.push_back(engine_.AddHook(EnginePhase::Update, kOperationHookOrder,
                                     [this] { PollOperations(); }));
    hooks_.push_back(
        engine_.AddHook(EnginePhase::Update, kMainQueueHookOrder, [this] { queue_->Drain(); }));
}

AsyncRuntime::~AsyncRuntime() { Shutdown(); }

AsyncRuntime& AsyncRuntime::Current() { return EngineLocal<AsyncRuntime>::Get(); }
AsyncRuntime* AsyncRuntime::TryCurrent() { return EngineLocal<AsyncRuntime>::TryGet(); }

void AsyncRuntime::QueueNextFrame(Job job) {
    if (shutDown_) return;
    // The stamp keeps a job out of the frame that queued it: one queued in frame 10 first
    // qualifies in frame 11.
    nextFrame_.push_back(FrameJob{engine_.timeState().frameCount, std::move(job)});
}

void AsyncRuntime::QueueAfter(double seconds, SynchronizationContext* target, Job job) {
    if (shutDown_) return;
    // The delay becomes a fixed deadline on the engine clock: 0.5 seconds asked for at 12.0 is due
    // at 12.5.
    queue_->PostAt(engine_.clock().Now() + seconds, target, std::move(job));
}

void AsyncRuntime::QueueWhenDone(AsyncOperationPtr operation, Job job) {
    if (shutDown_) return;
    operations_.push_back(
        OperationJob{engine_.timeState().frameCount, std::move(operation), std::move(job)});
}

void AsyncRuntime::RunNextFrameJobs() {
    const std::int64_t frame = engine_.timeState().frameCount;
    // Index-based: a job may queue more (those carry this frame's number and wait).
    while (nextFrameHead_ < nextFrame_.size() && nextFrame_[nextFrameHead_].frame < frame) {
        // Moved out before running, because the job may queue another and make the vector
        // reallocate.
        Job job = std::move(nextFrame_[nextFrameHead_].job);
        ++nextFrameHead_;
        try {
            job.Run();
        } catch (...) {
            UncaughtErrors::Report(std::current_exception());
        }
        // A job may have called Shutdown, which empties nextFrame_ but leaves the head index as it
        // was. Going on would erase past the end of an empty vector.
        if (shutDown_) return;
    }
    if (nextFrameHead_ == nextFrame_.size()) {
        nextFrame_.clear();
        nextFrameHead_ = 0;
    } else if (nextFrameHead_ > 0 && nextFrameHead_ * 2 >= nextFrame_.size()) {
        // The used front is dropped once it is at least half of the vector, so no more entries are
        // shifted than were consumed. With head 6 of 10, four move down; with head 3 of 10,
        // nothing moves yet.
        nextFrame_.erase(nextFrame_.begin(),
                         nextFrame_.begin() + static_cast<std::ptrdiff_t>(nextFrameHead_));
        nextFrameHead_ = 0;
    }
}

void AsyncRuntime::PollOperations() {
    if (operations_.empty()) return;
    const std::int64_t frame = engine_.timeState().frameCount;
    std::size_t kept = 0;
    for (auto& entry : operations_) {
        // An operation queued in this frame is not even asked whether it is done, so its job waits
        // for the next frame at the earliest.
        if (entry.frame < frame && entry.operation->isDone())
            readyOperations_.push_back(std::move(entry));
        else
            operations_[kept++] = std::move(entry);
    }
    operations_.erase(operations_.begin() + static_cast<std::ptrdiff_t>(kept), operations_.end());
    // Jobs may queue more polls; those join operations_ and wait for the next frame.
    for (auto& entry : readyOperations_) {
        try {
            entry.job.Run();
        } catch (...) {
            UncaughtErrors::Report(std::current_exception());
        }
    }
    readyOperations_.clear();
}

void AsyncRuntime::Shutdown() {
    if (shutDown_) return;
    // Set before anything is freed, so the Queue methods already refuse work from destructors that
    // run below.
    shutDown_ = true;
    // The hooks capture `this`, so they must be gone before the object is.
    for (auto hook : hooks_) engine_.RemoveHook(hook);
    hooks_.clear();
    MainThread::Detach(*queue_);
    // Cleared only if it is still the main-thread context; a context that someone else installed
    // stays.
    if (SynchronizationContext::Current() == &MainThread::Context())
        SynchronizationContext::SetCurrent(nullptr);
    // Freeing frames may run destructors that queue more: everything new is refused now.
    queue_->Close();
    routines_.Shutdown();
    // Moved to locals first, so code run by the destructors finds the members already empty and
    // not halfway through a clear.
    auto frames = std::move(nextFrame_);
    auto operations = std::move(operations_);
    frames.clear();
    operations.clear();
}

}  // namespace Eng
