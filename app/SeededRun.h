// What makes a seeded run of the game repeatable, on the desktop and in the browser alike.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace Mobrush::App {

// The moment a seeded run's clock says it is, so that nothing the run stores (a save's time,
// an analytics event's) depends on when it was run: 2024-01-01T00:00:00Z.
inline constexpr std::chrono::seconds kSeededRunEpoch{1704067200};

// Seeds every random draw of the game (they all come from the engine's source) and, on a
// virtual clock, sets the run's UTC start. Before the game's start-up.
inline void SeedRun(Eng::Engine& engine, std::uint32_t seed) {
    Eng::Random::InitState(seed);
    if (auto* clock = engine.virtualClock()) clock->SetUtcNow(Eng::UtcTime(kSeededRunEpoch));
}

}  // namespace Mobrush::App
