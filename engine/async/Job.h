// Job: one unit of work queued for later, either a plain function or a suspended coroutine.
#pragma once

#include <coroutine>
#include <functional>
#include <utility>

#include "engine/async/Task.h"

namespace Eng {

// Move-only. A coroutine that is queued but never run (its queue was shut down) has its frame
// freed when the job is destroyed, so nothing leaks and nothing resumes late.
class Job {
public:
    Job() = default;
    Job(std::function<void()> function) : function_(std::move(function)) {}
    explicit Job(std::coroutine_handle<> coroutine) : coroutine_(coroutine) {}
    Job(Job&& other) noexcept
        : function_(std::move(other.function_)), coroutine_(std::exchange(other.coroutine_, {})) {
        other.function_ = nullptr;
    }
    Job& operator=(Job&& other) noexcept {
        if (this != &other) {
            Drop();
            function_ = std::move(other.function_);
            other.function_ = nullptr;
            coroutine_ = std::exchange(other.coroutine_, {});
        }
        return *this;
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    ~Job() { Drop(); }

    explicit operator bool() const { return coroutine_ || function_; }

    // Runs the job once; a function's exception propagates to the caller.
    void Run() {
        if (coroutine_) {
            Detail::Resume(std::exchange(coroutine_, {}));
        } else if (function_) {
            auto function = std::move(function_);
            function_ = nullptr;
            function();
        }
    }

private:
    void Drop() noexcept {
        if (coroutine_) Detail::DestroyFrames({std::exchange(coroutine_, {})});
        function_ = nullptr;
    }

    std::function<void()> function_;
    std::coroutine_handle<> coroutine_;
};

}  // namespace Eng
