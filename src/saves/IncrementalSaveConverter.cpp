// The fixed steps every save converter shares.
#include "src/saves/IncrementalSaveConverter.h"

#include <string>

#include "src/saves/SaveModelConverter.h"

namespace Vorn::Saves {

// Picks out documents by their header version and stamps the goal version on them before the
// subclass edits the members.
bool IncrementalSaveConverter::CanConvert(const SaveDocument& json) const {
    if (!json.is_object()) return false;
    auto header = json.find(SaveModelConverter::HeaderKey);
    if (header == json.end()) return false;
    return CanConvertFromVersion(SaveModelConverter::ReadVersion(*header));
}

void IncrementalSaveConverter::Convert(SaveDocument& json) const {
    // Done before ConvertInternal, so a converter that replaces the document, like
    // DropOlderSavesConverter, discards this header too.
    json[SaveModelConverter::HeaderKey]["serializationVersion"] = std::to_string(GoalVersion());
    ConvertInternal(json);
}

}  // namespace Vorn::Saves
