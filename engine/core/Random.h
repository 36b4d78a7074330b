// The engine's global uniform random source, seedable for tests and simulation.
#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace Eng {

// Thread-safe; one sequence for the whole process.
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, max] (both ends included).
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
    // A point inside the unit circle, uniformly.
    static Vec2 InsideUnitCircle();
};

}  // namespace Eng
