// The frame routine's promise and the functions that start and stop routines.
#include "engine/async/FrameRoutine.h"

#include "engine/async/AsyncRuntime.h"
#include "engine/async/RoutineScheduler.h"

namespace Eng {

namespace Detail {

namespace {
// NOTE: like the frame loop's timers, the tolerance absorbs the rounding of summed frame
// lengths so that a wait of 1 s at 60 frames per second ends on frame 60, not 61.
constexpr double kTimeTolerance = 1e-9;

// Start sets the scheduler for a top routine and Nested copies it to a child before either runs,
// so a wait reads that scheduler's engine; a promise without one uses the current runtime's
// engine.
Engine& EngineOf(const FrameRoutinePromise& promise) {
    return promise.scheduler ? promise.scheduler->engine() : AsyncRuntime::Current().engine();
}
}  // namespace

// Runs when a coroutine body has ended, by returning or with a stored exception. A nested child
// hands control straight back to its parent, which goes on in the same step and rethrows the
// child's error in Nested::await_resume.
std::coroutine_handle<> FrameRoutinePromise::FinalAwaiter::await_suspend(
    RoutineFrame self) noexcept {
    auto& promise = self.promise();
    if (promise.parent) {
        // The slot must name the parent again before it resumes, since the next step asks the
        // slot's current frame about its wait.
        promise.scheduler->SetCurrent(promise.slot, promise.parent);
        return promise.parent;
    }
    return std::noop_coroutine();  // the scheduler sees done() and frees the frame
}

FrameRoutinePromise::Park FrameRoutinePromise::await_transform(Wait::NextFrame) {
    wait_ = RoutineWait::NextFrame;
    // A wait begun in frame 10 fails the test 10 > 10 in a step of that same frame and ends in
    // frame 11.
    frame_ = EngineOf(*this).timeState().frameCount;
    return Park(*this, false);
}

FrameRoutinePromise::Park FrameRoutinePromise::await_transform(Wait::Seconds wait) {
    auto& time = EngineOf(*this).timeState();
    wait_ = RoutineWait::ScaledTime;
    frame_ = time.frameCount;
    // At game time 2.0, Wait::Seconds(0.5) is due at 2.5. Zero or negative seconds still last
    // until a later frame, because WaitIsOver also compares frame numbers.
    due_ = time.time + wait.seconds;
    return Park(*this, false);
}

FrameRoutinePromise::Park FrameRoutinePromise::await_transform(Wait::RealSeconds wait) {
    auto& engine = EngineOf(*this);
    wait_ = RoutineWait::RealTime;
    frame_ = engine.timeState().frameCount;
    due_ = engine.clock().Now() + wait.seconds;
    return Park(*this, false);
}

FrameRoutinePromise::Park FrameRoutinePromise::await_transform(Wait::Until wait) {
    // An empty condition counts as met. A condition that throws here throws inside the routine,
    // which can catch it; one that throws in a later step is reported by the scheduler and ends
    // the routine.
    if (!wait.condition || wait.condition()) return Park(*this, true);
    wait_ = RoutineWait::Until;
    condition_ = std::move(wait.condition);
    return Park(*this, false);
}

FrameRoutinePromise::Park FrameRoutinePromise::await_transform(Wait::While wait) {
    if (!wait.condition || !wait.condition()) return Park(*this, true);
    wait_ = RoutineWait::While;
    condition_ = std::move(wait.condition);
    return Park(*this, false);
}

FrameRoutinePromise::Park FrameRoutinePromise::await_transform(AsyncOperationPtr operation) {
    if (!operation || operation->isDone()) return Park(*this, true);
    wait_ = RoutineWait::Operation;
    operation_ = std::move(operation);
    return Park(*this, false);
}

// Parent and child share one slot: when A awaits B and B awaits C, the current frame is C and only
// C's wait is checked. Returning the child's handle starts it at once.
std::coroutine_handle<> FrameRoutinePromise::Nested::await_suspend(RoutineFrame parent) noexcept {
    auto child = child_.frame();
    auto& promise = child.promise();
    promise.parent = parent;
    promise.scheduler = parent_.scheduler;
    promise.slot = parent_.slot;
    if (promise.scheduler) promise.scheduler->SetCurrent(promise.slot, child);
    return child;
}

bool FrameRoutinePromise::WaitIsOver(std::int64_t frame, double time, double realTime) const {
    switch (wait_) {
        case RoutineWait::None:
            return true;
        case RoutineWait::NextFrame:
            return frame > frame_;
        case RoutineWait::ScaledTime:
            return frame > frame_ && time + kTimeTolerance >= due_;
        case RoutineWait::RealTime:
            return frame > frame_ && realTime + kTimeTolerance >= due_;
        case RoutineWait::Until:
            return condition_();
        case RoutineWait::While:
            return !condition_();
        case RoutineWait::Operation:
            return operation_->isDone();
        case RoutineWait::Task:
            return task_->IsCompleted();
    }
    return true;
}

}  // namespace Detail

RoutineHandle StartRoutine(Component& host, FrameRoutine routine) {
    return AsyncRuntime::Current().routines().Start(&host, std::move(routine));
}

RoutineHandle StartRoutine(FrameRoutine routine) {
    return AsyncRuntime::Current().routines().Start(nullptr, std::move(routine));
}

// Without a runtime there are no routines to stop, and the answer is false.
bool StopRoutine(RoutineHandle handle) {
    auto* runtime = AsyncRuntime::TryCurrent();
    return runtime && runtime->routines().Stop(handle);
}

void StopAllRoutines(const Component& host) {
    if (auto* runtime = AsyncRuntime::TryCurrent()) runtime->routines().StopAll(host);
}

bool IsRoutineRunning(RoutineHandle handle) {
    auto* runtime = AsyncRuntime::TryCurrent();
    return runtime && runtime->routines().IsRunning(handle);
}

}  // namespace Eng
