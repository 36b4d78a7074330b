// The gameplay's commands in the level flows.
#include "src/startup/GameplayFlowSteps.h"

#include "src/gameplay/mobrush/CleanUpUnitCountCommand.h"
#include "src/gameplay/mobrush/PrepareLevelViewCommand.h"
#include "src/gameplay/mobrush/SetupCameraCommand.h"

namespace Vorn::Core {

Halvren::LevelBased::LevelFlowSteps GameplayFlowSteps() {
    // To add a gameplay command to a level flow: include its header above, list it on its
    // entry below as `chain.template To<TheCommand>()` (in the order it runs), and add its
    // module's target to DEPS in src/startup/CMakeLists.txt.
    using namespace Halvren::Mobrush;
    Halvren::LevelBased::LevelFlowSteps steps;
    steps.home = [](auto& chain) { chain.template To<SetupHomeCameraCommand>(); };
    steps.levelReady = [](auto& chain) { chain.template To<PrepareLevelViewCommand>(); };
    steps.started = [](auto& chain) { chain.template To<SetupGameCameraCommand>(); };
    steps.ended = [](auto& chain) { chain.template To<CleanUpUnitCountCommand>(); };
    return steps;
}

}  // namespace Vorn::Core
