// The crowds' unit colours: a settings asset made in the editor, and the provider that reads it.
#pragma once

#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "src/core/app/InspectorSettings.h"
#include "src/levels/Character.h"

namespace Halvren::Mobrush::Characters {

struct UnitColor {
    CharacterType characterType = CharacterType::Player;
    Eng::Color unitColor;
};

// "Settings/ColorSettingsData": {"Colors": [{"characterType": "Player" (or 0),
// "unitColor": {"r": .., "g": .., "b": .., "a": ..}}, ...]}; a missing "a" is 1.
struct ColorSettingsData {
    std::vector<UnitColor> Colors;
};

void from_json(const nlohmann::json& json, ColorSettingsData& data);

// One instance, bound to itself and its interfaces.
class ColorSettings final : public Vorn::Core::InspectorSettings<ColorSettingsData> {};

// The colour a crowd's units are drawn in.
class IColorUnitProvider {
public:
    virtual ~IColorUnitProvider() = default;
    // The colour of the first entry for `type`; throws Vorn::Core::NoMatchingElement when
    // the settings have none (and std::logic_error when they did not load).
    virtual Eng::Color GetColorFor(CharacterType type) const = 0;
};

class ColorUnitProvider final : public IColorUnitProvider {
public:
    explicit ColorUnitProvider(Eng::Injector& injector);
    explicit ColorUnitProvider(std::shared_ptr<ColorSettings> settings) : settings_(std::move(settings)) {}

    Eng::Color GetColorFor(CharacterType type) const override;

private:
    std::shared_ptr<ColorSettings> settings_;
};

// Reads a crowd's type from settings JSON: its name ("Player", "Bot") or its value (0, 1).
CharacterType CharacterTypeFromJson(const nlohmann::json& json);

}  // namespace Halvren::Mobrush::Characters
