// One operation applied to one crowd when it passes a booster pair.
#pragma once

#include <cstdint>

#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/gameplay/choices/Operation.h"

namespace Halvren::Mobrush::Gates {

// Immutable.
class Booster {
public:
    Booster(Characters::CharacterPtr character, Choices::Operation operation, std::int32_t amount)
        : character_(std::move(character)), operation_(operation), amount_(amount) {}

    const Characters::CharacterPtr& Character() const { return character_; }
    Choices::Operation Operation() const { return operation_; }
    std::int32_t Amount() const { return amount_; }

private:
    Characters::CharacterPtr character_;
    Choices::Operation operation_;
    std::int32_t amount_;
};

}  // namespace Halvren::Mobrush::Gates
