// Task coroutines that belong to the object they were called on: ended with an engine object,
// or keeping a shared owner alive. Included by Task.h, whose rules it implements.
#pragma once

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async/Cancellation.h"

namespace Eng {

class Object;

template <typename T>
class Task;

// Base of a class owned by a std::shared_ptr whose member Task coroutines keep that object
// alive until they end (flow commands are such objects: their runs drop them when the last
// step ends, while a coroutine they started may still be waiting). An object that is not
// owned by a shared_ptr (a stack copy in a test) is simply not kept alive.
// NOTE: a coroutine that never ends keeps its object for ever; so does an object that stores
// the task of its own coroutine until that coroutine ends.
class SharedCoroutineOwner : public std::enable_shared_from_this<SharedCoroutineOwner> {
protected:
    SharedCoroutineOwner() = default;
    SharedCoroutineOwner(const SharedCoroutineOwner&) = default;
    SharedCoroutineOwner& operator=(const SharedCoroutineOwner&) = default;
    ~SharedCoroutineOwner() = default;
};

// The cancellation token of an engine object's life: canceled when the object dies (on the
// thread it dies on, when it is marked dead, before its destructor runs). Made on first use:
// an object whose token nobody asks for, and that runs no coroutine of its own, pays for
// nothing but one null pointer. Thread-safe.
CancellationToken LifetimeToken(const Object& object);

namespace Detail {

class TaskStateBase;

// NOTE: a lambda's closure type, the first "parameter" of a coroutine lambda, is still
// incomplete while its body is compiled; such a type owns nothing.
template <class T>
concept CompleteClass = std::is_class_v<T> && requires { sizeof(T); };
template <class Owner>
concept ObjectOwner =
    CompleteClass<std::remove_cvref_t<Owner>> && std::is_base_of_v<Object, std::remove_cvref_t<Owner>>;
template <class Owner>
concept SharedOwner = CompleteClass<std::remove_cvref_t<Owner>> &&
                      std::is_base_of_v<SharedCoroutineOwner, std::remove_cvref_t<Owner>>;

// How a coroutine bound to an object is resumed: never directly. Whatever it waits for is
// handed a small gate coroutine instead, which, when resumed, resumes the bound coroutine if
// its owner still lives and otherwise ends it there. The gate is made at the coroutine's
// first suspension and reused for every later one.
//
// States of a gate:
//   Idle      the bound coroutine runs (or has not waited yet); nobody holds the gate.
//   Parked    the coroutine waits; whoever it waits for holds the gate. Set when it waited on
//             the main thread, where objects die: the owner's death may end it at once.
//   Parking   the same, for a wait begun on another thread: the owner's death cannot tell
//             whether the hand-over is complete, so the gate ends the coroutine when resumed.
//   Detached  the coroutine is gone; whoever holds the gate frees it (resuming it or not).
enum class GateState : std::uint8_t { Idle, Parked, Parking, Detached };

class BoundCoroutine;
struct GatePromise;
using GateHandle = std::coroutine_handle<GatePromise>;

struct Gate {
    using promise_type = GatePromise;
    GateHandle handle;
};

struct GatePromise {
    std::atomic<GateState> state{GateState::Idle};
    BoundCoroutine* target = nullptr;  // read by the gate only after it left Parked/Parking

    Gate get_return_object() noexcept { return {GateHandle::from_promise(*this)}; }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    std::suspend_always final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() const noexcept { std::terminate(); }
    // Freed by whoever held it while the coroutine waited (a queue shut down, a task that can
    // never complete): the coroutine can never resume, and its frame is freed with the gate.
    ~GatePromise();
};

// The promise side of a coroutine bound to an engine object.
class BoundCoroutine {
public:
    BoundCoroutine(const Object& owner, std::coroutine_handle<> self);
    BoundCoroutine(const BoundCoroutine&) = delete;
    BoundCoroutine& operator=(const BoundCoroutine&) = delete;

    // Before the coroutine suspends: the handle to give to what it waits for.
    GateHandle Park();
    // The wait declined to suspend (or threw): the coroutine goes on. False when it was ended
    // meanwhile (the gate is freed then, and nothing of the coroutine may be touched).
    static bool Unpark(GateHandle gate) noexcept;

    std::coroutine_handle<> self() const { return self_; }
    bool OwnerAlive() const { return !lifetime_.IsCancellationRequested(); }
    // Ends the suspended coroutine, which the caller holds alone: its frame is freed without
    // resuming, its task ends canceled and the task's waiters are posted to their contexts.
    void Kill() noexcept;

protected:
    ~BoundCoroutine();
    // The task's shared state, taken out so that freeing the frame does not abandon it.
    virtual std::shared_ptr<TaskStateBase> TakeState() noexcept = 0;

private:
    void OnOwnerDied() noexcept;

    std::coroutine_handle<> self_;
    std::atomic<GatePromise*> gate_{nullptr};
    CancellationToken lifetime_;
    CancellationRegistration registration_;
};

// The awaiter a bound coroutine's co_await yields at run time: the original one, handed the
// gate instead of the coroutine.
template <class Inner>
class BoundAwaiter {
public:
    template <class A>
    explicit BoundAwaiter(A&& inner) : inner_(std::forward<A>(inner)) {}

    bool await_ready() { return inner_.await_ready(); }

    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) {
        const GateHandle gate = static_cast<BoundCoroutine&>(self.promise()).Park();
        const std::coroutine_handle<> erased = gate;
        // NOTE: once the gate is handed over, the coroutine may resume (and free this awaiter)
        // on another thread: only locals are used after each call below.
        using Result = decltype(inner_.await_suspend(erased));
        try {
            if constexpr (std::is_void_v<Result>) {
                inner_.await_suspend(erased);
                return std::noop_coroutine();
            } else if constexpr (std::is_same_v<Result, bool>) {
                if (inner_.await_suspend(erased)) return std::noop_coroutine();
                if (BoundCoroutine::Unpark(gate)) return self;
                return std::noop_coroutine();
            } else {
                return inner_.await_suspend(erased);
            }
        } catch (...) {
            if (!BoundCoroutine::Unpark(gate)) return std::noop_coroutine();
            throw;
        }
    }

    decltype(auto) await_resume() { return inner_.await_resume(); }

private:
    Inner inner_;
};

// What `co_await x` turns x into: its member or free operator co_await, or x itself.
template <class A>
decltype(auto) AwaiterOf(A&& awaitable) {
    if constexpr (requires { static_cast<A&&>(awaitable).operator co_await(); })
        return static_cast<A&&>(awaitable).operator co_await();
    else if constexpr (requires { operator co_await(static_cast<A&&>(awaitable)); })
        return operator co_await(static_cast<A&&>(awaitable));
    else
        return static_cast<A&&>(awaitable);
}

template <class A>
using StoredAwaiter = std::conditional_t<std::is_lvalue_reference_v<decltype(AwaiterOf(std::declval<A>()))>,
                                         decltype(AwaiterOf(std::declval<A>())),
                                         std::remove_cvref_t<decltype(AwaiterOf(std::declval<A>()))>>;

}  // namespace Detail

}  // namespace Eng
