// The number ranges of the four operations: a settings asset made in the editor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "src/core/app/InspectorSettings.h"
#include "src/gameplay/choices/Operation.h"

namespace Halvren::Mobrush::Choices {

// A drawn number lies in [minimum, maximum): the maximum is exclusive.
struct OperationRange {
    Operation operation = Operation::Plus;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};

// NOTE: kept in the asset, read by nothing: the signs shown are UiOperationSetter's table.
struct OperationSign {
    Operation operation = Operation::Plus;
    std::string sign;
};

// "Settings/OperationSettingsData": {"operationRanges": [{"operation": "Plus" (or 0),
// "minimum": 5, "maximum": 21}, ...], "operationSigns": [{"operation": .., "sign": ".."}]}.
// Expected: a range for each of the four operations, maximum above minimum, a Divide minimum
// of at least 2.
struct OperationSettingsData {
    std::vector<OperationRange> operationRanges;
    std::vector<OperationSign> operationSigns;
};

void from_json(const nlohmann::json& json, OperationSettingsData& data);

// One instance, bound to itself and its interfaces.
class OperationSettings final : public Vorn::Core::InspectorSettings<OperationSettingsData> {};

}  // namespace Halvren::Mobrush::Choices
