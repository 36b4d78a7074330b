// The revive offer's step in the level flows.
#include "src/startup/ReviveFlowSteps.h"

#include "src/levels/revive/ReviveCommand.h"

namespace Vorn::Core {

Halvren::LevelBased::LevelFlowSteps WithReviveOffer(Halvren::LevelBased::LevelFlowSteps steps) {
    steps.processFail = [](auto& chain) { chain.template To<Halvren::LevelBased::ReviveCommand>(); };
    return steps;
}

}  // namespace Vorn::Core
