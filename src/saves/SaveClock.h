// The save module's "now".
#pragma once

#include "engine/core/Clock.h"

namespace Vorn::Saves {

// The running engine's UTC time (the virtual clock in tests); the system clock when no engine
// runs, as in the command-line save tool.
Eng::UtcTime UtcNow();

}  // namespace Vorn::Saves
