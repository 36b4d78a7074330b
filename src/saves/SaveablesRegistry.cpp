// The registry of saveables.
#include "src/saves/SaveablesRegistry.h"

namespace Vorn::Saves {

// Locks each weak entry in registration order and returns those not yet expired; expired entries
// are skipped but stay in the list, and a null registration is ignored.
std::vector<std::shared_ptr<ISaveable>> SaveablesRegistry::Saveables() const {
    std::vector<std::shared_ptr<ISaveable>> alive;
    alive.reserve(saveables_.size());
    for (const auto& saveable : saveables_) {
        if (auto locked = saveable.lock()) alive.push_back(std::move(locked));
    }
    return alive;
}

void SaveablesRegistry::Register(const std::shared_ptr<ISaveable>& saveable) {
    if (saveable) saveables_.push_back(saveable);
}

}  // namespace Vorn::Saves
