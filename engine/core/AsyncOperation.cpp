// Completion of engine operations.
#include "engine/core/AsyncOperation.h"

namespace Eng {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
    if (done_) {
        callback();
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    // The flag is set and the list moved out before any callback runs, so a callback that calls
    // OnCompleted runs its addition at once instead of growing the list being walked.
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& cb : callbacks) cb();
}

}  // namespace Eng
