// The global random source.
#include "engine/core/Random.h"

#include <mutex>
#include <random>

namespace Eng {

namespace {
// Draws all numbers from one Mersenne Twister guarded by a mutex. Both Range overloads lock for a
// single draw; Value and InsideUnitCircle go through the float Range and must not hold the lock
// themselves, since the mutex is not recursive.
struct Source {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};
Source& GetSource() {
    static Source source;
    return source;
}
}  // namespace

void Random::InitState(std::uint32_t seed) {
    auto& s = GetSource();
    std::lock_guard lock(s.mutex);
    s.engine.seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    auto& s = GetSource();
    std::lock_guard lock(s.mutex);
    // The distribution includes both ends, hence the -1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(s.engine);
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    auto& s = GetSource();
    std::lock_guard lock(s.mutex);
    // Both ends included: draw on a fine integer grid.
    const auto step = std::uniform_int_distribution<std::uint32_t>(0, 1u << 24)(s.engine);
    // Every step up to 2^24 is exact as a float; step 8388608 is the midpoint.
    return min + (max - min) * (static_cast<float>(step) / static_cast<float>(1u << 24));
}

float Random::Value() { return Range(0.0f, 1.0f); }

Vec2 Random::InsideUnitCircle() {
    // Rejection sampling: uniform over the disc.
    for (;;) {
        const Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

}  // namespace Eng
