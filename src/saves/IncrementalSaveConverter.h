// One step that brings a save document written by an older build to a newer version.
#pragma once

#include <cstdint>

#include "src/saves/SaveDocument.h"

namespace Vorn::Saves {

class IncrementalSaveConverter {
public:
    virtual ~IncrementalSaveConverter() = default;

    virtual bool CanConvertFromVersion(std::int32_t version) const = 0;
    virtual std::int32_t GoalVersion() const = 0;

    // False without a "header" member; otherwise CanConvertFromVersion of the header's
    // "serializationVersion" (a missing member reads as 0). Throws when the header is not an
    // object or the version is not an integer.
    bool CanConvert(const SaveDocument& json) const;
    // Sets the header's "serializationVersion" to the text of GoalVersion ("8"), then
    // ConvertInternal.
    void Convert(SaveDocument& json) const;

protected:
    virtual void ConvertInternal(SaveDocument& json) const = 0;
};

}  // namespace Vorn::Saves
