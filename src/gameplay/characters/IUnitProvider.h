// Making the units of a crowd.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/gameplay/characters/IUnitCountProvider.h"

namespace Halvren::Mobrush::Characters {

class Unit;

// Units are made one after another from the unit template under `parent` and initialised
// with their character (coloured for it).
class IUnitProvider {
public:
    virtual ~IUnitProvider() = default;
    // InitialUnits of the current level's config units.
    virtual std::vector<Eng::Ref<Unit>> GetFromConfigAmount(Eng::Transform& parent, const CharacterPtr& character) = 0;
    virtual std::vector<Eng::Ref<Unit>> GetUnits(Eng::Transform& parent, std::int32_t amount,
                                                 const CharacterPtr& character) = 0;
};

}  // namespace Halvren::Mobrush::Characters
