// Makes the crowd owners of every built level.
#pragma once

#include <memory>

#include "src/levels/Character.h"

namespace Halvren::Mobrush::Characters {

// Bound as ICharacterBuilder; a new pair for every level.
class CharacterBuilder final : public ICharacterBuilder {
public:
    std::shared_ptr<Player> CreatePlayer() override { return std::make_shared<Player>(); }
    std::shared_ptr<Bot> CreateBot() override { return std::make_shared<Bot>(); }
};

}  // namespace Halvren::Mobrush::Characters
