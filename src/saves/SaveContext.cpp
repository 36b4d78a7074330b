// Adding and lifting save blocks.
#include "src/saves/SaveContext.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Vorn::Saves {

// Treats blocks as a counted list: each disable appends an entry, each enable erases one equal
// entry, and saving is blocked while entries are left.
std::string ToString(SaveBlockingContext context) {
    if (auto name = Eng::EnumToName(context)) return std::string(*name);
    return std::to_string(static_cast<std::int32_t>(context));
}

void SaveContext::ApplyBehaviour(SaveBehaviour saveBehaviour, SaveBlockingContext context) {
    switch (saveBehaviour) {
        case SaveBehaviour::SaveDisabled:
            blockers_.push_back(context);
            break;
        case SaveBehaviour::SaveEnabled: {
            auto it = std::find(blockers_.begin(), blockers_.end(), context);
            if (it == blockers_.end()) {
                Eng::Log::Error("trying to remove " + ToString(context) +
                                " blocking context when it wasn't blocking!");
                break;
            }
            // Erases the first match only, so {Initial, Debug, Debug} becomes {Initial, Debug};
            // two disables need two enables.
            blockers_.erase(it);
            break;
        }
    }
}

}  // namespace Vorn::Saves
