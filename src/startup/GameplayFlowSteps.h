// The gameplay's commands in the level flows.
#pragma once

#include "src/levels/LevelFlowSteps.h"

namespace Vorn::Core {

// What the level module's flows run of the gameplay, at the places LevelFlowSteps names.
Halvren::LevelBased::LevelFlowSteps GameplayFlowSteps();

}  // namespace Vorn::Core
