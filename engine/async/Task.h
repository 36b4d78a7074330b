// Task<T>: the engine's eager coroutine task, with the semantics game code expects of a task.
#pragma once

#include <atomic>
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/TaskOwnership.h"
#include "engine/async/UncaughtErrors.h"

namespace Eng {

class Object;
class SynchronizationContext;

// Thrown at the co_await of a canceled task; a coroutine that lets it escape ends canceled
// rather than failed. Canceled tasks never reach the handler of uncaught errors.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("A task was canceled.") {}
    explicit OperationCanceled(const std::string& message) : std::runtime_error(message) {}
};

enum class TaskStatus { Running, Succeeded, Faulted, Canceled };

template <typename T = void>
class Task;

namespace Detail {

// NOTE: g++ turns symmetric transfer into a real tail call only when optimising; in a debug
// build a chain of 100,000 tasks completing one after the other would overflow the stack.
// So every place that resumes a coroutine goes through Resume(), a loop that also runs the
// waiter a finishing task hands on, in exactly the order symmetric transfer would (nothing
// runs in between: the finished frame has only to return). A task whose resumer is not this
// loop falls back to plain symmetric transfer.
struct ResumeChain {
    void* current = nullptr;  // the coroutine this loop resumed last
    std::coroutine_handle<> next;
};
inline thread_local ResumeChain* currentChain = nullptr;

inline void Resume(std::coroutine_handle<> handle) {
    ResumeChain chain;
    ResumeChain* outer = std::exchange(currentChain, &chain);
    struct Restore {
        ResumeChain* outer;
        ~Restore() { currentChain = outer; }
    } restore{outer};
    while (handle) {
        chain.current = handle.address();
        handle.resume();
        handle = std::exchange(chain.next, nullptr);
    }
}

// Called by a finishing coroutine `self` (already freed) with the waiter it hands on.
inline std::coroutine_handle<> HandOn(void* self, std::coroutine_handle<> next) {
    if (currentChain != nullptr && currentChain->current == self) {
        currentChain->current = nullptr;
        currentChain->next = next;
        return std::noop_coroutine();
    }
    return next;
}

// Frees the frames of coroutines that can never resume. Freeing one may abandon the task it
// drove and so free its own waiters; the queue keeps that cascade flat on the stack.
inline thread_local std::vector<std::coroutine_handle<>>* destroyQueue = nullptr;

inline void DestroyFrames(std::vector<std::coroutine_handle<>> frames) {
    if (destroyQueue != nullptr) {
        destroyQueue->insert(destroyQueue->end(), frames.begin(), frames.end());
        return;
    }
    std::vector<std::coroutine_handle<>> queue = std::move(frames);
    destroyQueue = &queue;
    struct Restore {
        ~Restore() { destroyQueue = nullptr; }
    } restore;
    while (!queue.empty()) {
        auto frame = queue.back();
        queue.pop_back();
        frame.destroy();
    }
}

// A coroutine waiting for a task, and the context it must resume on: the one of the thread
// it awaited on, unless it opted out (null: wherever the task completes).
struct Continuation {
    std::coroutine_handle<> handle;
    SynchronizationContext* context = nullptr;
};

// The awaiting thread's context (the main thread's, installing the async runtime when asked on
// the engine's thread before it exists); null on threads without one.
SynchronizationContext* CaptureContext();
// True when a continuation for `context` must be posted there rather than run here.
bool MustPost(SynchronizationContext* context);
// Hands the coroutine to `context`, or to the worker pool when it is null. Never runs it inline.
void Post(SynchronizationContext* context, std::coroutine_handle<> handle);

// Resumes one continuation: inline when it may run on this thread, else from its context.
inline void ResumeOrPost(const Continuation& continuation) {
    if (MustPost(continuation.context))
        Post(continuation.context, continuation.handle);
    else
        Resume(continuation.handle);
}

// What every task shares, whatever its result type: the status, the failure, and the
// coroutines waiting for it. Owned jointly (shared_ptr) by the Task handles and by the
// producer (the running coroutine or a completion source); the coroutine frame itself is
// freed as soon as the body finishes, so a finished task costs only this record.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    // NOTE: a failure nobody ever looked at is reported here, when the last handle goes:
    // that is the only moment at which "nobody awaits it" is certain.
    ~TaskStateBase() {
        if (status_.load(std::memory_order_acquire) == TaskStatus::Faulted &&
            !observed_.load(std::memory_order_acquire)) {
            UncaughtErrors::Report(error_);
        }
    }

    TaskStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Running; }

    // Registers a waiting coroutine. False when the task has completed meanwhile (the caller
    // continues inline). A task whose producer vanished without completing can never complete:
    // the waiter is freed without ever resuming, and true is answered so that nobody touches
    // it again.
    bool TryAddContinuation(Continuation waiter) {
        {
            std::lock_guard lock(mutex_);
            if (IsCompleted()) return false;
            if (!abandoned_) {
                waiters_.push_back(waiter);
                return true;
            }
        }
        DestroyFrames({waiter.handle});
        return true;
    }

    // The failure, if any, marked as seen.
    std::exception_ptr TakeError() noexcept {
        observed_.store(true, std::memory_order_release);
        return error_;
    }

    void RethrowIfFailed() {
        if (Status() != TaskStatus::Succeeded) {
            observed_.store(true, std::memory_order_release);
            std::rethrow_exception(error_);
        }
    }

    // Stores a failure before Finish. OperationCanceled turns into the canceled state.
    void SetError(std::exception_ptr error) noexcept {
        error_ = error;
        canceled_ = false;
        try {
            std::rethrow_exception(error);
        } catch (const OperationCanceled&) {
            canceled_ = true;
        } catch (...) {
        }
    }

    // Moves to the final state and hands back the waiters to resume, in registration order.
    // The result (or SetError) must have been stored before.
    std::vector<Continuation> Finish() {
        std::lock_guard lock(mutex_);
        TaskStatus final = !error_ ? TaskStatus::Succeeded
                           : canceled_ ? TaskStatus::Canceled
                                       : TaskStatus::Faulted;
        status_.store(final, std::memory_order_release);
        return std::exchange(waiters_, {});
    }

    // The producer is gone without completing. Waiters can never resume; their frames are
    // freed, which in turn abandons the tasks of those coroutines, and so on up the chain.
    void Abandon() noexcept {
        std::vector<std::coroutine_handle<>> frames;
        {
            std::lock_guard lock(mutex_);
            if (IsCompleted()) return;
            abandoned_ = true;
            frames.reserve(waiters_.size());
            for (const auto& waiter : waiters_) frames.push_back(waiter.handle);
            waiters_.clear();
        }
        DestroyFrames(std::move(frames));
    }

    bool IsAbandoned() const {
        std::lock_guard lock(mutex_);
        return abandoned_;
    }

private:
    mutable std::mutex mutex_;
    std::atomic<TaskStatus> status_{TaskStatus::Running};
    std::atomic<bool> observed_{false};
    bool abandoned_ = false;
    bool canceled_ = false;
    std::exception_ptr error_;
    std::vector<Continuation> waiters_;
};

template <typename T>
class TaskState : public TaskStateBase {
public:
    template <typename U>
    void SetValue(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    const T& Value() {
        RethrowIfFailed();
        return *value_;
    }
    T TakeValue() {
        RethrowIfFailed();
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    void Value() { RethrowIfFailed(); }
    void TakeValue() { RethrowIfFailed(); }
};

// Resumes the waiters in registration order, each inline or from its context, and answers the
// last one instead when it may run here, so that the common case (one waiter on this thread)
// continues by transfer and long chains do not grow the stack.
inline std::coroutine_handle<> ResumeAllButLast(std::vector<Continuation> waiters) {
    for (std::size_t i = 0; i < waiters.size(); ++i) {
        if (MustPost(waiters[i].context)) {
            Post(waiters[i].context, waiters[i].handle);
        } else if (i + 1 == waiters.size()) {
            return waiters[i].handle;
        } else {
            Resume(waiters[i].handle);
        }
    }
    return std::noop_coroutine();
}

// Completes a task from outside any coroutine (completion sources, helpers): each waiter
// resumes in registration order, inline when it awaited on this thread's context (or opted
// out), else from the context it awaited on.
template <typename T>
void FinishAndResume(TaskState<T>& state) {
    auto waiters = state.Finish();
    for (const auto& waiter : waiters) ResumeOrPost(waiter);
}

template <typename T>
class TaskPromise;

// Ends the coroutine: frees its frame first (its locals are gone already), then completes
// the shared state and transfers to the waiter.
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
        auto state = std::move(self.promise().state_);
        void* address = self.address();
        self.destroy();
        // NOTE: from here on this awaiter lived in the destroyed frame; only locals are used.
        auto next = ResumeAllButLast(state->Finish());
        return HandOn(address, next);
    }
    void await_resume() const noexcept {}
};

template <typename T>
class TaskPromiseBase {
public:
    TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) {}
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    // A frame destroyed before its body finished (its own awaited task was abandoned, or
    // whoever held it while suspended was shut down) abandons this task in turn.
    ~TaskPromiseBase() {
        if (auto state = std::move(state_)) state->Abandon();
    }

    std::suspend_never initial_suspend() const noexcept { return {}; }
    TaskFinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { state_->SetError(std::current_exception()); }

protected:
    friend struct TaskFinalAwaiter;
    std::shared_ptr<TaskState<T>> state_;
};

template <typename T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object() noexcept;
    template <typename U = T>
        requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) {
        this->state_->SetValue(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
};

// The promise of a coroutine whose first parameter (or the object a member coroutine is
// called on) is an engine object: the coroutine ends with that object (see Task).
template <typename T>
class BoundTaskPromise final : public TaskPromise<T>, public BoundCoroutine {
public:
    // NOTE: the owner's type is deduced rather than converted to Object: g++ 12 finds no
    // promise constructor for a member coroutine through a derived-to-base conversion.
    template <class Owner, class... Rest>
        requires ObjectOwner<Owner>
    explicit BoundTaskPromise(Owner& owner, Rest&...)
        : BoundCoroutine(owner, std::coroutine_handle<BoundTaskPromise>::from_promise(*this)) {}

    template <class A>
    BoundAwaiter<StoredAwaiter<A>> await_transform(A&& awaitable) {
        return BoundAwaiter<StoredAwaiter<A>>(AwaiterOf(std::forward<A>(awaitable)));
    }

private:
    std::shared_ptr<TaskStateBase> TakeState() noexcept override { return std::move(this->state_); }
};

// The promise of a member coroutine of a SharedCoroutineOwner: holds its object until it ends.
template <typename T>
class KeepAliveTaskPromise final : public TaskPromise<T> {
public:
    template <class Owner, class... Rest>
        requires SharedOwner<Owner>
    explicit KeepAliveTaskPromise(Owner& owner, Rest&...)
        : owner_(static_cast<const SharedCoroutineOwner&>(owner).weak_from_this().lock()) {}

private:
    std::shared_ptr<const SharedCoroutineOwner> owner_;
};

// co_await on a task: inline when it has completed, else parked on its state with the
// awaiting thread's context (unless `onContext` is off).
template <typename T, bool TakeResult>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state, bool onContext = true)
        : state_(std::move(state)), onContext_(onContext) {}
    bool await_ready() const noexcept { return state_->IsCompleted(); }
    // NOTE: the local copy keeps the state alive if registering frees the waiter's frame,
    // which owns this awaiter.
    bool await_suspend(std::coroutine_handle<> waiter) {
        auto state = state_;
        return state->TryAddContinuation({waiter, onContext_ ? CaptureContext() : nullptr});
    }
    decltype(auto) await_resume() {
        if constexpr (std::is_void_v<T>) {
            state_->Value();
        } else if constexpr (TakeResult && !std::is_copy_constructible_v<T>) {
            return state_->TakeValue();
        } else if constexpr (TakeResult) {
            // Moved only when no other handle (nor a completion source) can still read it.
            if (state_.use_count() == 1) return state_->TakeValue();
            return T(state_->Value());
        } else {
            return T(state_->Value());
        }
    }

private:
    std::shared_ptr<TaskState<T>> state_;
    bool onContext_;
};

// Waits for completion without rethrowing and without marking a failure as observed.
class TaskCompletionAwaiter {
public:
    explicit TaskCompletionAwaiter(std::shared_ptr<TaskStateBase> state, bool onContext = true)
        : state_(std::move(state)), onContext_(onContext) {}
    // The same wait, resuming on the thread that completes the task when `onContext` is off.
    TaskCompletionAwaiter ConfigureAwait(bool onContext) const {
        return TaskCompletionAwaiter(state_, onContext);
    }
    bool await_ready() const noexcept { return state_->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> waiter) {
        auto state = state_;
        return state->TryAddContinuation({waiter, onContext_ ? CaptureContext() : nullptr});
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<TaskStateBase> state_;
    bool onContext_;
};

}  // namespace Detail

// An eager coroutine task. Semantics game code relies on:
// - The body runs at once, in the caller's call, until its first real suspension.
// - Awaiting a task that has completed continues inline, in the same call, with no frame's
//   delay. Awaiting a pending task resumes where the awaiter was: the awaiting thread's
//   synchronisation context is captured at the co_await (the main thread's, on the main
//   thread), and when the task completes on another thread the continuation is posted back
//   to that context (the main thread's queue, run by the frame loop); completed on the same
//   thread, it continues inline. A thread without a context (a worker) resumes wherever the
//   task completes. co_await task.ConfigureAwait(false) opts out: it resumes on whichever
//   thread completes the task, for code meant to stay on workers.
// - Failures travel as exceptions and are rethrown at the co_await (and by Result()).
//   A failed task whose failure nobody ever retrieved is reported to UncaughtErrors when its
//   last handle goes away.
// - A Task is a shared handle: copies refer to the same task, several coroutines may await
//   it. Dropping every handle does not stop the coroutine.
// - Awaiting an lvalue task copies its result. Awaiting an rvalue (co_await MakeThing())
//   moves the result out when that handle is the last one, else copies it; a move-only
//   result is always moved out, so such a task must be awaited once.
// - If the coroutine that drives a task is freed without finishing (what it awaited can
//   never complete), the task never completes either and its waiters are freed unresumed.
// - Coroutines that belong to an object. A Task coroutine whose first parameter is an engine
//   object (a member coroutine of a component: its promise is constructed with the object
//   it was called on; or a function taking a GameObject or component first) ends with that
//   object. When the object dies while the coroutine waits, the coroutine is destroyed
//   without running further: no statement after the co_await runs, not even a catch block;
//   its locals are destroyed (so they must not touch the object). A wait that was begun on
//   the main thread ends at the death itself; one begun on another thread ends when it would
//   have resumed. A coroutine whose object died while it ran (it destroyed the object itself)
//   ends at its next wait. Either way its task ends canceled (OperationCanceled), and its
//   awaiters are posted to their contexts (the worker pool for those without one), never
//   resumed inside the object's destruction. The object's LifetimeToken() is canceled at the
//   same moment, for waits that take a token. Lambdas are not bound (their first parameter
//   is the lambda itself). An object pays for this only once a coroutine of its own starts.
//   A member coroutine of a SharedCoroutineOwner keeps its object alive until it ends.
// Thread-safe: a task may be completed on one thread while awaited on another.
template <typename T>
class Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    // An empty handle; IsValid() is false and awaiting it throws std::logic_error.
    Task() = default;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const noexcept { return state_ != nullptr; }
    TaskStatus Status() const { return State().Status(); }
    bool IsCompleted() const { return State().IsCompleted(); }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The failure of a faulted or canceled task (marked as observed), else null.
    std::exception_ptr Exception() const {
        return IsCompleted() ? State().TakeError() : nullptr;
    }

    // The result of a completed task; rethrows its failure. std::logic_error while running:
    // nothing here blocks, a frame must pass for most tasks to complete.
    decltype(auto) Result() const {
        if (!IsCompleted()) throw std::logic_error("Task result requested before completion");
        if constexpr (std::is_void_v<T>) {
            State().Value();
        } else {
            return State().Value();
        }
    }

    auto operator co_await() const& { return Detail::TaskAwaiter<T, false>(Checked()); }
    // The awaiter takes this handle's reference, so that it can tell whether it is the last.
    auto operator co_await() && {
        Checked();
        return Detail::TaskAwaiter<T, true>(std::move(state_));
    }
    // co_await task.ConfigureAwait(false): resumes on the thread that completes the task, not
    // on the awaiting thread's context. ConfigureAwait(true) is the plain co_await.
    auto ConfigureAwait(bool onContext) const& {
        return Detail::TaskAwaiter<T, false>(Checked(), onContext);
    }
    auto ConfigureAwait(bool onContext) && {
        Checked();
        return Detail::TaskAwaiter<T, true>(std::move(state_), onContext);
    }

    // An awaitable that waits for the task to end in any state, without rethrowing.
    Detail::TaskCompletionAwaiter Completion() const {
        return Detail::TaskCompletionAwaiter(Checked());
    }

    // The type-independent part, for combinators.
    std::shared_ptr<Detail::TaskStateBase> StateBase() const { return Checked(); }

    bool operator==(const Task& other) const noexcept { return state_ == other.state_; }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(U&& value) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->SetValue(std::forward<U>(value));
        state->Finish();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->SetError(error);
        state->Finish();
        return Task(std::move(state));
    }
    static Task FromCanceled() { return FromException(std::make_exception_ptr(OperationCanceled())); }

private:
    Detail::TaskState<T>& State() const { return *Checked(); }
    const std::shared_ptr<Detail::TaskState<T>>& Checked() const {
        if (!state_) throw std::logic_error("Empty task handle");
        return state_;
    }

    std::shared_ptr<Detail::TaskState<T>> state_;
};

// A task that has already succeeded.
inline Task<> CompletedTask() {
    auto state = std::make_shared<Detail::TaskState<void>>();
    state->Finish();
    return Task<>(std::move(state));
}

namespace Detail {
template <typename T>
Task<T> TaskPromise<T>::get_return_object() noexcept {
    return Task<T>(this->state_);
}
inline Task<void> TaskPromise<void>::get_return_object() noexcept {
    return Task<void>(this->state_);
}
}  // namespace Detail

}  // namespace Eng

// Member coroutines of engine objects and shared owners get the promises above.
template <typename T, typename Owner, typename... Args>
    requires(Eng::Detail::ObjectOwner<Owner> || Eng::Detail::SharedOwner<Owner>)
struct std::coroutine_traits<Eng::Task<T>, Owner, Args...> {
    using promise_type = std::conditional_t<Eng::Detail::ObjectOwner<Owner>, Eng::Detail::BoundTaskPromise<T>,
                                            Eng::Detail::KeepAliveTaskPromise<T>>;
};
