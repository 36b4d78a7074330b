// Where awaited tasks resume, and coroutines that end with the object they belong to.
#include "engine/async/Task.h"

#include <stdexcept>

#include "engine/async/Job.h"
#include "engine/async/MainThread.h"
#include "engine/async/SynchronizationContext.h"
#include "engine/async/WorkerPool.h"
#include "engine/core/Object.h"

namespace Eng {

namespace Detail {

// --- contexts --------------------------------------------------------------------------------

SynchronizationContext* CaptureContext() {
    if (SynchronizationContext* context = SynchronizationContext::Current()) return context;
    // The engine's thread before its runtime exists: asking installs the runtime, which makes
    // the main thread's context current.
    if (MainThread::IsCurrent()) return SynchronizationContext::Current();
    return nullptr;
}

bool MustPost(SynchronizationContext* context) {
    return context != nullptr && context != SynchronizationContext::Current();
}

void Post(SynchronizationContext* context, std::coroutine_handle<> handle) {
    if (context)
        context->Post(Job(handle));
    else
        WorkerPool::Shared().Post(Job(handle));
}

// --- the gate --------------------------------------------------------------------------------

namespace {

// One step per resumption of the gate: on to the bound coroutine, or its end.
struct GateStep {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(GateHandle gate) noexcept {
        GatePromise& promise = gate.promise();
        GateState state = promise.state.load(std::memory_order_acquire);
        do {
            // The coroutine is gone; nobody else holds this gate any more.
            if (state == GateState::Detached) {
                gate.destroy();
                return std::noop_coroutine();
            }
            // Resumed while nothing waits: a second resumption by a faulty awaiter.
            if (state == GateState::Idle) return std::noop_coroutine();
        } while (!promise.state.compare_exchange_weak(state, GateState::Idle, std::memory_order_acq_rel));
        BoundCoroutine& target = *promise.target;
        if (target.OwnerAlive()) {
            const std::coroutine_handle<> next = target.self();
            // The resume loop now runs the bound coroutine, so that its end hands on its waiter
            // to the loop as well.
            if (currentChain != nullptr && currentChain->current == gate.address())
                currentChain->current = next.address();
            return next;
        }
        promise.state.store(GateState::Detached, std::memory_order_release);
        target.Kill();
        gate.destroy();
        return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

Gate MakeGate() {
    for (;;) co_await GateStep{};
}

}  // namespace

GatePromise::~GatePromise() {
    GateState state = this->state.load(std::memory_order_acquire);
    while (state == GateState::Parked || state == GateState::Parking) {
        if (this->state.compare_exchange_weak(state, GateState::Detached, std::memory_order_acq_rel)) {
            target->self().destroy();
            return;
        }
    }
}

// --- bound coroutines ------------------------------------------------------------------------

BoundCoroutine::BoundCoroutine(const Object& owner, std::coroutine_handle<> self)
    : self_(self), lifetime_(LifetimeToken(owner)) {
    registration_ = lifetime_.Register([this] { OnOwnerDied(); });
}

BoundCoroutine::~BoundCoroutine() {
    // First: after Reset the owner's death can no longer reach this coroutine.
    registration_.Reset();
    if (GatePromise* gate = gate_.load(std::memory_order_acquire)) {
        if (gate->state.load(std::memory_order_acquire) == GateState::Idle) GateHandle::from_promise(*gate).destroy();
    }
}

GateHandle BoundCoroutine::Park() {
    GatePromise* gate = gate_.load(std::memory_order_acquire);
    if (gate == nullptr) {
        gate = &MakeGate().handle.promise();
        gate->target = this;
        gate_.store(gate, std::memory_order_release);
    }
    gate->state.store(MainThread::IsCurrent() ? GateState::Parked : GateState::Parking, std::memory_order_release);
    return GateHandle::from_promise(*gate);
}

bool BoundCoroutine::Unpark(GateHandle gate) noexcept {
    std::atomic<GateState>& state = gate.promise().state;
    GateState current = state.load(std::memory_order_acquire);
    while (current == GateState::Parked || current == GateState::Parking) {
        if (state.compare_exchange_weak(current, GateState::Idle, std::memory_order_acq_rel)) return true;
    }
    // Ended while its wait was being set up; the wait kept no hold of the gate.
    if (current == GateState::Detached) gate.destroy();
    return false;
}

void BoundCoroutine::OnOwnerDied() noexcept {
    GatePromise* gate = gate_.load(std::memory_order_acquire);
    // Never waited yet: it runs right now, and its next wait ends it.
    if (gate == nullptr) return;
    GateState expected = GateState::Parked;
    if (!gate->state.compare_exchange_strong(expected, GateState::Detached, std::memory_order_acq_rel)) return;
    Kill();
}

void BoundCoroutine::Kill() noexcept {
    std::shared_ptr<TaskStateBase> state = TakeState();
    std::coroutine_handle<> self = self_;  // not const: libc++ 13 (the web build) has no const destroy()
    self.destroy();  // `this` is gone from here on
    if (!state) return;
    state->SetError(std::make_exception_ptr(OperationCanceled("The owner of the coroutine was destroyed.")));
    for (const Continuation& waiter : state->Finish()) Post(waiter.context, waiter.handle);
}

}  // namespace Detail

// --- lifetime tokens -------------------------------------------------------------------------

namespace {

class LifetimeWatcher final : public LifeWatcher {
public:
    void ObjectDied() noexcept override { source.Cancel(); }
    CancellationSource source;
};

}  // namespace

CancellationToken LifetimeToken(const Object& object) {
    LifeToken& life = *object.lifeToken();
    LifeWatcher* watcher = life.watcher.load(std::memory_order_acquire);
    if (watcher == nullptr) watcher = life.Watch(std::make_unique<LifetimeWatcher>());
    auto* lifetime = dynamic_cast<LifetimeWatcher*>(watcher);
    if (lifetime == nullptr) throw std::logic_error("The object's life is watched by another kind of watcher");
    // Died before the watcher was in place: it may not have been told.
    if (!life.alive.load(std::memory_order_acquire)) lifetime->source.Cancel();
    return lifetime->source.Token();
}

}  // namespace Eng
