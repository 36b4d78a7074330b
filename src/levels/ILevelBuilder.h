// Builds the level played at a level number.
#pragma once

#include <cstdint>
#include <memory>

#include "src/levels/Level.h"

namespace Halvren::LevelBased {

class ILevelBuilder {
public:
    virtual ~ILevelBuilder() = default;
    // A new Level, with new crowd owners, for a 1-based level number. Throws when the number
    // has no level (order errors), its record is missing, or its area cannot be loaded.
    virtual std::shared_ptr<const Level> BuildLevel(std::int32_t levelNumber) = 0;
};

}  // namespace Halvren::LevelBased
