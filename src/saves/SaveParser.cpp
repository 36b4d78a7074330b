// The save parser over the document mapping.
#include "src/saves/SaveParser.h"

#include "src/saves/SaveModelConverter.h"

namespace Vorn::Saves {

std::optional<SaveModel> SaveParser::FromJson(const std::optional<SaveDocument>& json) const {
    if (!json) return std::nullopt;
    return SaveModelConverter(table_).Read(*json);
}

SaveDocument SaveParser::ToJson(const SaveModel& saveModel) const {
    return SaveModelConverter(table_).Write(saveModel);
}

}  // namespace Vorn::Saves
