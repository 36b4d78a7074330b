// Makes the crowd owners of a level being built.
#pragma once

#include <memory>

#include "src/levels/Character.h"

namespace Halvren::Mobrush {

// Bound by the gameplay module as ICharacterBuilder: the level module builds levels with it
// but leaves the making of their crowd owners to the gameplay.
class CharacterBuilder final : public ICharacterBuilder {
public:
    std::shared_ptr<Player> CreatePlayer() override { return std::make_shared<Player>(); }
    std::shared_ptr<Bot> CreateBot() override { return std::make_shared<Bot>(); }
};

}  // namespace Halvren::Mobrush
