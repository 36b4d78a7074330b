// The debug panel's tab ids: an editor-made settings asset and its holder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/core/app/InspectorSettings.h"

namespace Vorn::Debug {

// The asset "Settings/DebugTabSettingsData": {"ids": ["Main", ...]}. The panel shows one tab per
// id, in this order.
struct DebugTabSettingsData {
    static constexpr std::size_t MaxSize = 4;
    std::vector<std::string> ids;
};

// Reading cuts a longer list to its first MaxSize ids, as the editor does when the list is
// edited. A missing "ids" is an empty list; ids that are not texts fail the reading.
void from_json(const nlohmann::json& json, DebugTabSettingsData& data);

// Bound as an initializable single instance: the container's start loads the asset.
class DebugTabSettings : public Vorn::Core::InspectorSettings<DebugTabSettingsData> {};

}  // namespace Vorn::Debug
