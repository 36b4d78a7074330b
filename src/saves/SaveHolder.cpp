// The one hand-over of the chosen save.
#include "src/saves/SaveHolder.h"

#include <stdexcept>

namespace Vorn::Saves {

void SaveHolder::SetSave(SaveData save) {
    // A copy: a waiter resumed inside TrySetResult replaces `pending_`.
    auto source = pending_;
    if (!source.TrySetResult(std::move(save))) {
        throw std::logic_error("A save is already waiting to be applied");
    }
}

Eng::Task<SaveData> SaveHolder::RetreiveAsync() {
    auto pending = pending_.GetTask();
    SaveData save = co_await pending;
    if (pending_.GetTask() == pending) pending_ = Eng::TaskCompletionSource<SaveData>();
    co_return save;
}

}  // namespace Vorn::Saves
