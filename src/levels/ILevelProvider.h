// The one place that knows which level the player is on.
#pragma once

#include <cstdint>
#include <memory>

#include "src/levels/Level.h"

namespace Halvren::LevelBased {

class ILevelProvider {
public:
    virtual ~ILevelProvider() = default;
    virtual std::int32_t CurrentLevelNumber() const = 0;
    // Null until the save subsystem has restored the level number at start-up.
    virtual std::shared_ptr<const Level> CurrentLevel() const = 0;
    // Builds the next level, makes it current and schedules a save. A build that fails
    // throws and changes nothing.
    virtual void MoveToNext() = 0;
    virtual void MoveTo(std::int32_t levelNumber) = 0;
    // Builds a level without changing any state.
    virtual std::shared_ptr<const Level> GetLevelByNumber(std::int32_t levelNumber) = 0;
};

}  // namespace Halvren::LevelBased
