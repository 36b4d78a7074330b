// The units of one crowd, shared by its view and its force applier.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace Halvren::Mobrush::Characters {

class Unit;

// In spawn order. The crowd view adds and removes units (and bumps `revision` each time); the
// force applier walks the same list in every physics step. A unit destroyed behind the view's
// back stays in the list as a dead reference until the view removes it.
struct UnitList {
    std::vector<Eng::Ref<Unit>> units;
    std::uint64_t revision = 0;
};

using UnitListPtr = std::shared_ptr<UnitList>;

}  // namespace Halvren::Mobrush::Characters
