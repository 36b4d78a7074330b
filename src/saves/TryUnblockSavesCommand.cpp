// Lifting the start-up block on saving.
#include "src/saves/TryUnblockSavesCommand.h"

#include "engine/di/Container.h"

namespace Vorn::Saves {

// Enables saving under the Initial context in a plain call without waiting, and returns an already
// completed task, so the command finishes synchronously.
TryUnblockSavesCommand::TryUnblockSavesCommand(Eng::Injector& injector)
    : saveContext_(injector.Resolve<ISaveContext>()) {}

Eng::Task<> TryUnblockSavesCommand::Execute() {
    saveContext_->ApplyBehaviour(SaveBehaviour::SaveEnabled, SaveBlockingContext::Initial);
    return Eng::CompletedTask();
}

}  // namespace Vorn::Saves
