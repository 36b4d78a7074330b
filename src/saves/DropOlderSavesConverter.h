// Empties documents older than the minimum version, so they start from initial values.
#pragma once

#include "src/saves/IncrementalSaveConverter.h"

namespace Vorn::Saves {

class DropOlderSavesConverter : public IncrementalSaveConverter {
public:
    explicit DropOlderSavesConverter(std::int32_t minVersionNotToDrop)
        : minVersionNotToDrop_(minVersionNotToDrop) {}

    bool CanConvertFromVersion(std::int32_t version) const override { return version < minVersionNotToDrop_; }
    std::int32_t GoalVersion() const override { return minVersionNotToDrop_; }

protected:
    // Removes every member, the header included.
    void ConvertInternal(SaveDocument& json) const override { json = SaveDocument::object(); }

private:
    std::int32_t minVersionNotToDrop_;
};

}  // namespace Vorn::Saves
