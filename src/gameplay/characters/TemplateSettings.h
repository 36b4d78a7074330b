// The crowd and unit templates: a settings asset made in the editor.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Template.h"
#include "src/core/app/InspectorSettings.h"

namespace Halvren::Mobrush::Characters {

// "Settings/TemplateSettingsData": the registered template paths of the two crowds (each
// carrying a CharacterView) and the two unit templates. NOTE: only PlayerUnit is used: both
// crowds are built from it and told apart by colour.
struct TemplateSettingsData {
    std::string player;
    std::string bot;
    std::string PlayerUnit;
    std::string BotUnit;
};

void from_json(const nlohmann::json& json, TemplateSettingsData& data);

// One instance, bound to itself and its interfaces. The accessors find the registered
// template of a path; a path that is not registered (or settings that did not load) throw
// std::runtime_error naming it.
class TemplateSettings final : public Vorn::Core::InspectorSettings<TemplateSettingsData> {
public:
    const Eng::Template& PlayerTemplate() const;
    const Eng::Template& BotTemplate() const;
    const Eng::Template& PlayerUnitTemplate() const;
    const Eng::Template& BotUnitTemplate() const;

private:
    const Eng::Template& Find(const std::string TemplateSettingsData::*path, const char* field) const;
};

}  // namespace Halvren::Mobrush::Characters
