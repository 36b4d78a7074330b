// Ordering and logging of the save converters.
#include "src/saves/SaveConverter.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "src/saves/TypeName.h"

namespace Vorn::Saves {

// Collects converters in registration order and, for each document, runs them sorted by goal
// version, so each one works on what the earlier ones left.
void SaveConverter::AddConverter(std::unique_ptr<IncrementalSaveConverter> converter) {
    if (converter) converters_.push_back(std::move(converter));
}

std::optional<SaveDocument> SaveConverter::ConvertToLatest(std::optional<SaveDocument> json) const {
    if (!json) return std::nullopt;
    // Sorts borrowed pointers, because this method is const and the owning list must keep its
    // registration order.
    std::vector<const IncrementalSaveConverter*> ordered;
    for (const auto& converter : converters_) ordered.push_back(converter.get());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) {
        return a->GoalVersion() < b->GoalVersion();
    });
    for (const auto* converter : ordered) {
        // Asked inside the loop, since an earlier Convert may have changed the document and with
        // it the answer.
        if (!converter->CanConvert(*json)) continue;
        Eng::Log::Info("Using <color=yellow>" + TextForm(*converter) +
                       "</color> to convert save into <color=green>" +
                       std::to_string(converter->GoalVersion()) + "</color> version");
        converter->Convert(*json);
    }
    return json;
}

}  // namespace Vorn::Saves
