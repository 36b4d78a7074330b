// An engine operation (scene load or unload) that completes on a later frame.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Eng {

// Poll `isDone()`, add a completion callback, or co_await it (the async module's adapter).
// Main thread only.
class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    // Runs `callback` when the operation completes; at once if it already has.
    void OnCompleted(std::function<void()> callback);

    // Completes the operation and runs its callbacks in the order they were added.
    void Complete();

private:
    bool done_ = false;
    std::vector<std::function<void()>> callbacks_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Eng
