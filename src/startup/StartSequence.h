// The program's start sequence: the nine steps StartApp runs, from the splash to the game
// scene.
#pragma once

#include "src/core/app/StartApp.h"
#include "src/core/flow/BindSignalToCommand.h"

namespace Vorn::Core {

// Lists the steps on `chain` in the order they run. Configuration is filled before the save
// is applied, and nothing is saved before that.
void BindStartSequence(SignalCommandBinder<StartApp>& chain);

}  // namespace Vorn::Core
