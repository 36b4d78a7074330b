// Unit colours from the settings asset.
#include "src/gameplay/characters/ColorSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/di/Container.h"
#include "src/core/tools/SequenceExtensions.h"

namespace Halvren::Mobrush::Characters {

// Reads unit colours from JSON and finds them by character type. A type is given by its exact name
// or as 0 or 1; an unknown name or another integer throws std::invalid_argument. Loading fills the
// list that GetColorFor searches, so a lookup before the settings are loaded throws
// std::logic_error.
CharacterType CharacterTypeFromJson(const nlohmann::json& json) {
    if (json.is_string()) {
        const auto name = json.get<std::string>();
        if (name == "Player") return CharacterType::Player;
        if (name == "Bot") return CharacterType::Bot;
        throw std::invalid_argument("'" + name + "' is not a character type (Player, Bot)");
    }
    const int value = json.get<int>();
    if (value != 0 && value != 1) throw std::invalid_argument(std::to_string(value) + " is not a character type (0, 1)");
    return static_cast<CharacterType>(value);
}

void from_json(const nlohmann::json& json, ColorSettingsData& data) {
    // Emptied first, so that reading into used data does not add to the old colours. A throw
    // partway leaves just the entries read so far.
    data.Colors.clear();
    for (const auto& entry : json.at("Colors")) {
        UnitColor color;
        color.characterType = CharacterTypeFromJson(entry.at("characterType"));
        const auto& c = entry.at("unitColor");
        // A missing r, g or b throws, while a missing alpha becomes 1.
        color.unitColor = Eng::Color(c.at("r").get<float>(), c.at("g").get<float>(), c.at("b").get<float>(),
                                     c.value("a", 1.0f));
        data.Colors.push_back(color);
    }
}

ColorUnitProvider::ColorUnitProvider(Eng::Injector& injector) : settings_(injector.Resolve<ColorSettings>()) {}

Eng::Color ColorUnitProvider::GetColorFor(CharacterType type) const {
    const auto& data = settings_->Data();
    if (!data) throw std::logic_error("The colour settings are not loaded");
    return Vorn::Core::FirstMatching(data->Colors, [type](const UnitColor& c) { return c.characterType == type; })
        .unitColor;
}

}  // namespace Halvren::Mobrush::Characters
