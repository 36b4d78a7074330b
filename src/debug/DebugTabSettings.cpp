// Reading the tab settings asset.
#include "src/debug/DebugTabSettings.h"

namespace Vorn::Debug {

// Fills the settings from JSON, clearing earlier ids first; a missing or null list leaves them
// empty.
void from_json(const nlohmann::json& json, DebugTabSettingsData& data) {
    data.ids.clear();
    if (!json.is_object()) throw std::runtime_error("DebugTabSettingsData must be a JSON object");
    auto it = json.find("ids");
    if (it == json.end() || it->is_null()) return;
    for (const auto& id : *it) {
        // Checked before conversion, so a fifth entry is not read and cannot fail the reading.
        if (data.ids.size() == DebugTabSettingsData::MaxSize) break;
        data.ids.push_back(id.get<std::string>());
    }
}

}  // namespace Vorn::Debug
