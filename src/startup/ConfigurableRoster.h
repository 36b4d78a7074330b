// The program's configuration classes: every auto-configurable class, in discovery order.
#pragma once

#include <vector>

#include "src/configs/AutoConfigurables.h"

namespace Vorn::Core {

// The configuration module instantiates, binds and fills these, in this order.
std::vector<Vorn::Configs::AutoConfigurableRegistration> ConfigurableRoster();

}  // namespace Vorn::Core
