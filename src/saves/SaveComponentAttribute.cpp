// The table of save record classes.
#include "src/saves/SaveComponentAttribute.h"

#include <algorithm>
#include <stdexcept>

namespace Vorn::Saves {

// Keeps one lock-guarded list of record classes that grows until DeclaredClasses first hands it
// out; from then on Declare accepts only a repeat with the same type and name.
void SaveComponentTable::Declare(SaveComponentClass recordClass) {
    std::lock_guard lock(mutex_);
    if (frozen_) {
        const bool known = std::any_of(classes_->begin(), classes_->end(), [&](const auto& c) {
            return c.type == recordClass.type && c.attribute.Name == recordClass.attribute.Name;
        });
        if (known) return;
        throw std::logic_error("Save record " + recordClass.qualifiedName + " (\"" +
                               recordClass.attribute.Name +
                               "\") declared after the save records were first used");
    }
    classes_->push_back(std::move(recordClass));
}

std::shared_ptr<const SaveComponentTable::Classes> SaveComponentTable::DeclaredClasses() const {
    std::lock_guard lock(mutex_);
    // Callers get the vector itself, not a copy, and read it after the lock is gone. A later
    // push_back could reallocate it under them, so no append may follow this.
    frozen_ = true;
    return classes_;
}

bool SaveComponentTable::frozen() const {
    std::lock_guard lock(mutex_);
    return frozen_;
}

SaveComponentTable& SaveComponentTable::Global() {
    static SaveComponentTable table;
    return table;
}

}  // namespace Vorn::Saves
