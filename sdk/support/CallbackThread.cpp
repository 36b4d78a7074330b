// Where the outside services' stand-ins run their callbacks.
#include "sdk/support/CallbackThread.h"

#include "engine/async/AsyncRuntime.h"
#include "engine/async/MainThread.h"
#include "engine/core/Engine.h"

namespace Sdk {

CallbackThread& CallbackThread::Shared() {
    static CallbackThread thread;
    return thread;
}

namespace {
CallbackMode ModeForTheRunningClock() {
    // With no engine there is no clock to ask, and the answer is ServiceThread.
    Eng::Engine* engine = Eng::Engine::TryCurrent();
    return engine != nullptr && engine->clock().isVirtual() ? CallbackMode::MainThread
                                                            : CallbackMode::ServiceThread;
}
}  // namespace

CallbackDispatcher::CallbackDispatcher() : CallbackDispatcher(ModeForTheRunningClock()) {}

CallbackDispatcher::CallbackDispatcher(CallbackMode mode) : mode_(mode) {
    // Timers and main-thread jobs need the engine's runtime, which is made on the main thread.
    if (Eng::Engine::TryCurrent() != nullptr) Eng::AsyncRuntime::Current();
}

CallbackMode CallbackDispatcher::mode() const {
    std::lock_guard lock(mutex_);
    return mode_;
}

void CallbackDispatcher::SetMode(CallbackMode mode) {
    std::lock_guard lock(mutex_);
    mode_ = mode;
}

Eng::SynchronizationContext& CallbackDispatcher::Target() const {
    // The mutex is free again once mode() returns, so it is not held while a job is posted.
    if (mode() == CallbackMode::MainThread) return Eng::MainThread::Context();
    return CallbackThread::Shared();
}

void CallbackDispatcher::Dispatch(Eng::Job job) const {
    Target().Post(std::move(job));
}

void CallbackDispatcher::After(double seconds, Eng::Job job) const {
    Eng::MainThread::PostAfter(seconds, &Target(), std::move(job));
}

void RunOnMainThread(Eng::Job job) {
    if (Eng::MainThread::IsCurrent()) {
        job.Run();
        return;
    }
    Eng::MainThread::Post(std::move(job));
}

}  // namespace Sdk
