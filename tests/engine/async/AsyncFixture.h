// Shared fixture of the async tests: an engine harness plus helpers for cross-thread waits.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "tests/support/EngineHarness.h"

namespace Eng::Testing {

class AsyncFixture : public ::testing::Test {
protected:
    EngineHarness harness;

    // Runs frames until `done` holds. For waits on other threads (workers, processes),
    // which take real time: bounded by wall time rather than by a frame count.
    bool RunUntilReal(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            harness.RunFrames(1);
            std::this_thread::yield();
        }
        return true;
    }

    std::size_t ExceptionLines() const {
        std::size_t count = 0;
        for (const auto& line : const_cast<EngineHarness&>(harness).capture().lines())
            if (line.level == LogLevel::Exception) ++count;
        return count;
    }

    std::int64_t Frame() { return harness.engine().timeState().frameCount; }
};

// Sets a flag when destroyed: shows that a coroutine's frame was freed.
struct DestroyFlag {
    explicit DestroyFlag(bool& destroyed) : destroyed_(destroyed) {}
    ~DestroyFlag() { destroyed_ = true; }
    bool& destroyed_;
};

}  // namespace Eng::Testing
