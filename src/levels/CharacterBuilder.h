// Makes the crowd owners of a level being built.
#pragma once

#include <memory>

#include "src/levels/Character.h"

namespace Halvren::Mobrush {

// NOTE: the gameplay module binds it; until that module exists the level module does (see
// LevelBasedInstaller), and the binding moves with this file to the gameplay then.
class CharacterBuilder final : public ICharacterBuilder {
public:
    std::shared_ptr<Player> CreatePlayer() override { return std::make_shared<Player>(); }
    std::shared_ptr<Bot> CreateBot() override { return std::make_shared<Bot>(); }
};

}  // namespace Halvren::Mobrush
