// The save module's "now".
#include "src/saves/SaveClock.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace Vorn::Saves {

// Picks the clock on each call: the engine's when one is current, the system clock otherwise.
Eng::UtcTime UtcNow() {
    if (Eng::Engine::TryCurrent() == nullptr) return std::chrono::system_clock::now();
    return Eng::Time::UtcNow();
}

}  // namespace Vorn::Saves
