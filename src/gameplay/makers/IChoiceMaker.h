// Applies a pick: aims the choice and hands it to the gates.
#pragma once

#include "src/gameplay/choices/Choice.h"

namespace Halvren::Mobrush::Makers {

// Bound twice as single instances, under CharacterType::Player (the choice buttons ask for it)
// and CharacterType::Bot (the bot's decision timer).
class IChoiceMaker {
public:
    virtual ~IChoiceMaker() = default;
    virtual void MakeChoice(const Choices::ChoicePtr& choice) = 0;
};

}  // namespace Halvren::Mobrush::Makers
