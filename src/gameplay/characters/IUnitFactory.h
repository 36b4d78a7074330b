// Making unit objects from the unit template.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Halvren::Mobrush::Characters {

class Unit;

class IUnitFactory {
public:
    virtual ~IUnitFactory() = default;
    // A unit under `parent`, injected, at the parent's world position plus (x, 0, y) for a
    // uniformly random (x, y) in the unit disc, with no rotation. Not yet given a character.
    virtual Eng::Ref<Unit> CreateUnit(Eng::Transform& parent) = 0;
    virtual std::vector<Eng::Ref<Unit>> CreateUnits(std::int32_t amount, Eng::Transform& parent) = 0;
};

}  // namespace Halvren::Mobrush::Characters
