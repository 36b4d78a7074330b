// The player's pairs of the current level, and fresh random pairs.
#pragma once

#include <cstdint>
#include <vector>

#include "src/gameplay/choices/Choice.h"

namespace Halvren::Mobrush::Choices {

class IChoicePairProvider {
public:
    virtual ~IChoicePairProvider() = default;
    // The list made at the last level start (empty before the first).
    virtual const std::vector<ChoicePair>& GetChoicePairs() const = 0;
    // ChoicePairs (of the current level's config) fresh pairs, drawn in order.
    virtual std::vector<ChoicePair> CreateChoicePairs() = 0;
    // A positive choice, then a negative one.
    virtual ChoicePair CreateChoicePair() = 0;
    // Replaces the held list by CreateChoicePairs(), as a level start does.
    virtual void InitChoicePairs() = 0;
    virtual std::int32_t GetChoicePairsCount() const = 0;
};

}  // namespace Halvren::Mobrush::Choices
