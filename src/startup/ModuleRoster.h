// The program's module roster: every auto-installed module, in discovery order.
#pragma once

#include <vector>

#include "src/core/app/AppContext.h"

namespace Vorn::Core {

// The framework's and the game's modules in package order, then declaration order. AppContext
// drops the ones of the other flavour and orders the rest by priority.
std::vector<ModuleRegistration> ModuleRoster();

}  // namespace Vorn::Core
