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
// back stays in the list as a dead reference until the view removes it. New units only ever
// go to the end, and `appended` counts every unit that went there (a whole new list counts
// all of its units), so that a reader can tell which units are new since it last looked.
struct UnitList {
    std::vector<Eng::Ref<Unit>> units;
    std::uint64_t revision = 0;
    std::uint64_t appended = 0;
};

using UnitListPtr = std::shared_ptr<UnitList>;

}  // namespace Halvren::Mobrush::Characters
