// Spawning a crowd view around its units.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "src/gameplay/characters/IUnitCountProvider.h"

namespace Halvren::Mobrush::Characters {

class CharacterView;
class Unit;

// Bound twice, under CharacterType::Player (PlayerFactory) and CharacterType::Bot
// (BotFactory).
class ICharacterFactory {
public:
    virtual ~ICharacterFactory() = default;
    // Instantiates the crowd template under `parent` and initialises its view with the
    // character and the units (which move under the view's root).
    virtual Eng::Ref<CharacterView> Spawn(const CharacterPtr& character, std::vector<Eng::Ref<Unit>> units,
                                          Eng::Transform& parent) = 0;
};

}  // namespace Halvren::Mobrush::Characters
