// Where the outside services' stand-ins run their callbacks.
#include "sdk/support/CallbackThread.h"

#include <exception>

#include "engine/async/AsyncRuntime.h"
#include "engine/async/MainThread.h"
#include "engine/core/Engine.h"
#include "engine/async/UncaughtErrors.h"

namespace Sdk {

CallbackThread::CallbackThread() : thread_([this] { Loop(); }) {}

CallbackThread::~CallbackThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
    // Dropped outside the lock: freeing a coroutine frame may post again.
    std::deque<Eng::Job> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queue_);
    }
}

void CallbackThread::Post(Eng::Job job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void CallbackThread::Loop() {
    while (true) {
        Eng::Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            job.Run();
        } catch (...) {
            Eng::UncaughtErrors::Report(std::current_exception());
        }
    }
}

CallbackThread& CallbackThread::Shared() {
    static CallbackThread thread;
    return thread;
}

namespace {
CallbackMode ModeForTheRunningClock() {
    Eng::Engine* engine = Eng::Engine::TryCurrent();
    return engine != nullptr && engine->clock().isVirtual() ? CallbackMode::MainThread : CallbackMode::ServiceThread;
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
    if (mode() == CallbackMode::MainThread) return Eng::MainThread::Context();
    return CallbackThread::Shared();
}

void CallbackDispatcher::Dispatch(Eng::Job job) const { Target().Post(std::move(job)); }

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
