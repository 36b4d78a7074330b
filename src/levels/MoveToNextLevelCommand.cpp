// Moves the player on to the next level, and saves it.
#include "src/levels/MoveToNextLevelCommand.h"

namespace Halvren::LevelBased {

Eng::Task<> MoveToNextLevelCommand::Execute() {
    levelProvider_->MoveToNext();
    return Eng::CompletedTask();
}

}  // namespace Halvren::LevelBased
