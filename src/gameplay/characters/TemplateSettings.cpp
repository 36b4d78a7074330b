// The crowd and unit templates from the settings asset.
#include "src/gameplay/characters/TemplateSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Halvren::Mobrush::Characters {

// Reads four template paths from the settings JSON and turns them into registered templates on
// request. Parsing needs all four keys, as at() throws on a missing one. The accessors share Find,
// which looks the path up anew on each call, so a template has to be registered by the time it is
// asked for, not when the settings load.
void from_json(const nlohmann::json& json, TemplateSettingsData& data) {
    json.at("player").get_to(data.player);
    json.at("bot").get_to(data.bot);
    json.at("PlayerUnit").get_to(data.PlayerUnit);
    json.at("BotUnit").get_to(data.BotUnit);
}

// The member pointer selects which path to read; field only names it in the error message.
const Eng::Template& TemplateSettings::Find(const std::string TemplateSettingsData::*path, const char* field) const {
    const auto& data = Data();
    if (!data) throw std::runtime_error("The template settings are not loaded");
    const std::string& name = (*data).*path;
    const Eng::Template* tpl = Eng::Templates::Find(name);
    if (!tpl) throw std::runtime_error(std::string("The template '") + name + "' of " + field + " is not registered");
    return *tpl;
}

const Eng::Template& TemplateSettings::PlayerTemplate() const { return Find(&TemplateSettingsData::player, "player"); }
const Eng::Template& TemplateSettings::BotTemplate() const { return Find(&TemplateSettingsData::bot, "bot"); }
const Eng::Template& TemplateSettings::PlayerUnitTemplate() const {
    return Find(&TemplateSettingsData::PlayerUnit, "PlayerUnit");
}
const Eng::Template& TemplateSettings::BotUnitTemplate() const { return Find(&TemplateSettingsData::BotUnit, "BotUnit"); }

}  // namespace Halvren::Mobrush::Characters
