// The gameplay's commands in the level flows.
#include "src/startup/GameplayFlowSteps.h"

#include "src/gameplay/cameras/SwitchCamera.h"

namespace Vorn::Core {

Halvren::LevelBased::LevelFlowSteps GameplayFlowSteps() {
    // To add a gameplay command to a level flow: include its header above, list it on its
    // entry below as `chain.template To<TheCommand>()` (in the order it runs), and add its
    // module's target to DEPS in src/startup/CMakeLists.txt. Where each belongs:
    //   home        SetupHomeCameraCommand (replaces the plain camera switch below)
    //   levelReady  PrepareLevelViewCommand
    //   started     SetupGameCameraCommand (replaces the plain camera switch below)
    //   ended       CleanUpUnitCountCommand
    using namespace Halvren::LevelBased;
    using namespace Halvren::Mobrush::Cameras;
    LevelFlowSteps steps;
    steps.home = [](auto& chain) { chain.template To<SwitchToHomeCamera>(); };
    steps.started = [](auto& chain) { chain.template To<SwitchToGameCamera>(); };
    return steps;
}

}  // namespace Vorn::Core
