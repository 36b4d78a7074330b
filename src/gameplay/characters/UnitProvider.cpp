// Units of a crowd.
#include "src/gameplay/characters/UnitProvider.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "src/gameplay/characters/Unit.h"

namespace Halvren::Mobrush::Characters {

// Builds a crowd's units one at a time: the factory makes each under the given parent, then Init
// gives it the shared character. The starting crowd differs only in taking its amount from the
// current level's config. A failure part-way ends the whole batch, so the caller gets either the
// full list or the exception.
UnitProvider::UnitProvider(Eng::Injector& injector)
    : levelProvider_(injector.Resolve<LevelBased::ILevelProvider>()), unitFactory_(injector.Resolve<IUnitFactory>()) {}

std::vector<Eng::Ref<Unit>> UnitProvider::GetFromConfigAmount(Eng::Transform& parent, const CharacterPtr& character) {
    const auto level = levelProvider_->CurrentLevel();
    if (!level) throw std::logic_error("There is no current level to take the initial units from");
    return GetUnits(parent, level->Config().InitialUnits, character);
}

std::vector<Eng::Ref<Unit>> UnitProvider::GetUnits(Eng::Transform& parent, std::int32_t amount,
                                                   const CharacterPtr& character) {
    std::vector<Eng::Ref<Unit>> units;
    if (amount <= 0) return units;
    units.reserve(static_cast<std::size_t>(amount));
    try {
        for (std::int32_t i = 0; i < amount; ++i) {
            // Listed before Init runs, so a unit whose own Init throws is cleaned up too: a throw
            // at i = 2 destroys three units.
            units.push_back(unitFactory_->CreateUnit(parent));
            units.back()->Init(character);
        }
    } catch (...) {
        // Units nobody will list are not left standing in the scene.
        for (const auto& unit : units)
            if (Unit* u = unit.Get()) Eng::Destroy(u->gameObject());
        throw;
    }
    return units;
}

}  // namespace Halvren::Mobrush::Characters
