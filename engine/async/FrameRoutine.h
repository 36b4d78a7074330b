// Frame routines: coroutines owned by a host object that the frame loop steps between frames.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/async/Task.h"
#include "engine/core/AsyncOperation.h"

namespace Eng {

class Component;
class RoutineScheduler;

// Names one started routine. The generation makes a handle of a finished or stopped
// routine inert even after its slot is reused.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: no routine
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// What a routine can wait for: co_await Wait::NextFrame(), Wait::Seconds(s) (scaled game
// time), Wait::RealSeconds(s) (ignores time scale and pauses), Wait::Until(condition),
// Wait::While(condition), an engine operation, a Task (the co_await gives its result or
// rethrows its failure), or another routine (which then runs as part of this one, starting
// at once; its failure rethrows at the co_await).
// Every wait but a condition that already holds (or an operation or task already done) lasts
// at least until the next frame's step; a task is checked once per step, on the main thread,
// wherever it completes.
namespace Wait {
// Each has a converting constructor so that `Wait::Seconds(0.5)` works on every compiler
// (parenthesised aggregate initialisation is not everywhere yet).
struct NextFrame {};
struct Seconds {
    explicit Seconds(double value) : seconds(value) {}
    double seconds;
};
struct RealSeconds {
    explicit RealSeconds(double value) : seconds(value) {}
    double seconds;
};
struct Until {
    explicit Until(std::function<bool()> test) : condition(std::move(test)) {}
    std::function<bool()> condition;
};
struct While {
    explicit While(std::function<bool()> test) : condition(std::move(test)) {}
    std::function<bool()> condition;
};
}  // namespace Wait

namespace Detail {

class FrameRoutinePromise;
using RoutineFrame = std::coroutine_handle<FrameRoutinePromise>;

enum class RoutineWait { None, NextFrame, ScaledTime, RealTime, Until, While, Operation, Task };

}  // namespace Detail

// The return type of a routine. Created suspended; nothing runs until it is started on a
// host (StartRoutine) or awaited by another routine. Owns the coroutine until then:
// a routine that is never started is freed with this object.
// Only routine waits (see Wait) and tasks can be awaited inside a routine.
class FrameRoutine {
public:
    using promise_type = Detail::FrameRoutinePromise;

    FrameRoutine() = default;
    explicit FrameRoutine(Detail::RoutineFrame frame) : frame_(frame) {}
    FrameRoutine(FrameRoutine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    FrameRoutine& operator=(FrameRoutine&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    FrameRoutine(const FrameRoutine&) = delete;
    FrameRoutine& operator=(const FrameRoutine&) = delete;
    ~FrameRoutine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(frame_); }
    Detail::RoutineFrame Release() { return std::exchange(frame_, {}); }
    Detail::RoutineFrame frame() const { return frame_; }

private:
    void Reset() {
        if (frame_) std::exchange(frame_, {}).destroy();
    }
    Detail::RoutineFrame frame_;
};

namespace Detail {

class FrameRoutinePromise {
public:
    FrameRoutine get_return_object() noexcept { return FrameRoutine(RoutineFrame::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(RoutineFrame self) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Parks the routine until the scheduler finds the wait over.
    class Park {
    public:
        Park(FrameRoutinePromise& promise, bool ready) : promise_(promise), ready_(ready) {}
        bool await_ready() const noexcept { return ready_; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept { promise_.ClearWait(); }

    private:
        FrameRoutinePromise& promise_;
        bool ready_;
    };

    Park await_transform(Wait::NextFrame);
    Park await_transform(Wait::Seconds wait);
    Park await_transform(Wait::RealSeconds wait);
    // The condition is kept in the promise: it must stay valid across frames.
    Park await_transform(Wait::Until wait);
    Park await_transform(Wait::While wait);
    Park await_transform(AsyncOperationPtr operation);

    // Parks the routine until the task has ended; the co_await gives what awaiting it would.
    template <typename T>
    class TaskWait {
    public:
        TaskWait(FrameRoutinePromise& promise, Task<T> task) : promise_(promise), task_(std::move(task)) {}
        bool await_ready() const { return task_.IsCompleted(); }
        void await_suspend(std::coroutine_handle<>) { promise_.WaitFor(task_.StateBase()); }
        decltype(auto) await_resume() {
            promise_.ClearWait();
            return std::move(task_).operator co_await().await_resume();
        }

    private:
        FrameRoutinePromise& promise_;
        Task<T> task_;
    };
    template <typename T>
    TaskWait<T> await_transform(Task<T> task) {
        return TaskWait<T>(*this, std::move(task));
    }

    // Runs a nested routine as part of this one.
    class Nested {
    public:
        Nested(FrameRoutinePromise& parent, FrameRoutine child)
            : parent_(parent), child_(std::move(child)) {}
        bool await_ready() const noexcept { return !child_; }
        std::coroutine_handle<> await_suspend(RoutineFrame parent) noexcept;
        void await_resume() {
            if (child_ && child_.frame().promise().error)
                std::rethrow_exception(child_.frame().promise().error);
        }

    private:
        FrameRoutinePromise& parent_;
        FrameRoutine child_;  // owns the child: stopping the parent frees it as well
    };
    Nested await_transform(FrameRoutine child) { return Nested(*this, std::move(child)); }

    // Asked by the scheduler before each step.
    bool WaitIsOver(std::int64_t frame, double time, double realTime) const;
    void ClearWait() noexcept {
        wait_ = RoutineWait::None;
        condition_ = nullptr;
        operation_.reset();
        task_.reset();
    }
    void WaitFor(std::shared_ptr<TaskStateBase> task) {
        wait_ = RoutineWait::Task;
        task_ = std::move(task);
    }

    std::exception_ptr error;
    RoutineFrame parent;                    // set while running nested
    RoutineScheduler* scheduler = nullptr;  // the scheduler and slot of the top routine
    std::uint32_t slot = 0;

private:
    RoutineWait wait_ = RoutineWait::None;
    std::int64_t frame_ = 0;  // the frame in which the wait began
    double due_ = 0.0;
    std::function<bool()> condition_;
    AsyncOperationPtr operation_;
    std::shared_ptr<TaskStateBase> task_;
};

}  // namespace Detail

// Routines of the running engine. A routine runs at once until its first wait, then is
// stepped once per frame in the Update hooks, in the order routines were started.
// - With a host: stopped (its frame freed, never resumed) as soon as a step finds the host
//   destroyed or not active in the hierarchy. Starting on an inactive host logs an error and
//   starts nothing.
// - Without a host: application-wide, runs until it ends, is stopped, or the engine stops.
// A routine's failure is reported to UncaughtErrors and ends it.
// Main thread only.
RoutineHandle StartRoutine(Component& host, FrameRoutine routine);
RoutineHandle StartRoutine(FrameRoutine routine);
// Stops a routine; false when the handle names no running routine. A routine may stop
// itself: it is freed when it next suspends and never resumes.
bool StopRoutine(RoutineHandle handle);
void StopAllRoutines(const Component& host);
bool IsRoutineRunning(RoutineHandle handle);

}  // namespace Eng
