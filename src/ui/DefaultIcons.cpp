// Reading the default icon set.
#include "src/ui/DefaultIcons.h"

#include "engine/core/Log.h"

namespace Vorn::Ui {

// Reads the fallback icon from JSON. The old icon is cleared first, so a missing or null entry
// leaves none; a non-string value throws, while an unknown sprite only logs a warning.
void DefaultIcons::Read(const nlohmann::json& json) {
    nullIcon = nullptr;
    auto it = json.find("nullIcon");
    if (it == json.end() || it->is_null()) return;
    if (!it->is_string()) throw std::runtime_error("nullIcon must be a sprite path");
    nullIcon = Eng::Sprite::FromResource(it->get<std::string>());
    if (!nullIcon) Eng::Log::Warning("DefaultIcons: no sprite at " + it->get<std::string>());
}

}  // namespace Vorn::Ui
