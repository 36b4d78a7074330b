// Waiting in tests for work that finishes on the worker pool.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "tests/support/EngineHarness.h"

namespace Vorn::Saves::Testing {

// Runs frames until `done` holds. Packing runs on real worker threads, which a loaded machine
// may hold back for a while, so the limit is a generous span of real time rather than a
// number of frames; a passing test returns within a few frames.
inline bool RunFramesUntil(Eng::Testing::EngineHarness& harness, const std::function<bool()>& done,
                           std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        harness.RunFrames(1);
        std::this_thread::yield();
    }
    return true;
}

}  // namespace Vorn::Saves::Testing
