// The revive offer's step in the level flows.
#pragma once

#include "src/levels/LevelFlowSteps.h"

namespace Vorn::Core {

// `steps` with ReviveCommand as the ProcessFail flow's step before LevelFailing.
Halvren::LevelBased::LevelFlowSteps WithReviveOffer(Halvren::LevelBased::LevelFlowSteps steps);

}  // namespace Vorn::Core
