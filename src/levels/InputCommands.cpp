// The level flow's switches of the game's pointer input.
#include "src/levels/InputCommands.h"

namespace Halvren::LevelBased {

Eng::Task<> DisableInputCommand::Execute() {
    input_->Disable();
    return Eng::CompletedTask();
}

Eng::Task<> EnableInputCommand::Execute() {
    input_->Enable();
    return Eng::CompletedTask();
}

}  // namespace Halvren::LevelBased
