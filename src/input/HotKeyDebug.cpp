// The registry of debug hot keys, and the runner of those that were hit.
#include "src/input/HotKeyDebug.h"

#include "engine/core/Log.h"

namespace Halvren::Input {

void HotKeyDebug::RegisterAction(std::shared_ptr<DebugAction> action) {
    if (!action) return;
    container_.Inject(*action);
    actions_.push_back(std::move(action));
}

void HotKeyDebug::UpdateActions() {
    // A copy: an action may register another.
    const auto actions = actions_;
    for (const auto& action : actions) {
        try {
            if (!action->IsTriggered()) continue;
            if (const auto run = action->Action()) run();
        } catch (const std::exception& error) {
            Eng::Log::Exception(error);
        }
    }
}

}  // namespace Halvren::Input
