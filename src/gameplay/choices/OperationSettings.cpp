// Operation ranges from the settings asset.
#include "src/gameplay/choices/OperationSettings.h"

#include <nlohmann/json.hpp>

namespace Halvren::Mobrush::Choices {

// Fills the settings data from JSON, replacing what it held. A missing required key or an unknown
// operation throws, and by then the old lists are gone and the new ones may be partly filled.
void from_json(const nlohmann::json& json, OperationSettingsData& data) {
    data.operationRanges.clear();
    data.operationSigns.clear();
    for (const auto& entry : json.at("operationRanges")) {
        OperationRange range;
        range.operation = OperationFromJson(entry.at("operation"));
        entry.at("minimum").get_to(range.minimum);
        entry.at("maximum").get_to(range.maximum);
        data.operationRanges.push_back(range);
    }
    // Signs are optional: without the key the list stays empty, whereas missing ranges throw.
    if (json.contains("operationSigns")) {
        for (const auto& entry : json.at("operationSigns")) {
            OperationSign sign;
            sign.operation = OperationFromJson(entry.at("operation"));
            entry.at("sign").get_to(sign.sign);
            data.operationSigns.push_back(sign);
        }
    }
}

}  // namespace Halvren::Mobrush::Choices
