// The bot's choices.
#pragma once

#include "src/gameplay/choices/Choice.h"

namespace Halvren::Mobrush::Choices {

class IChooseGenerator {
public:
    virtual ~IChooseGenerator() = default;
    // The bot's positive and negative choice for one decision.
    virtual ChoicePair Generate() = 0;
};

}  // namespace Halvren::Mobrush::Choices
