// Clearing the unit counts of an ended level.
#include "src/gameplay/mobrush/CleanUpUnitCountCommand.h"

namespace Halvren::Mobrush {

Eng::Task<> CleanUpUnitCountCommand::Execute() {
    unitCountProvider_->CleanUp();
    return Eng::CompletedTask();
}

}  // namespace Halvren::Mobrush
