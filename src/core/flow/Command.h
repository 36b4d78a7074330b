// The base of every flow command.
#pragma once

#include <stdexcept>

#include "engine/async/Task.h"
#include "src/core/flow/ICommand.h"

namespace Vorn::Core {

// What Cancel raises.
class CommandCanceled : public std::runtime_error {
public:
    CommandCanceled() : std::runtime_error("Command was canceled") {}
};

// A command is created through the container when its turn in a flow comes, receives its
// collaborators then (a constructor taking `Eng::Injector&` or an `Inject(Eng::Injector&)`
// member; values of the fired signal record are offered by type), runs once and is dropped
// with its flow's run. It keeps no state beyond its collaborators.
// Its member coroutines (Execute and any it starts without awaiting) keep it alive until they
// end, so a coroutine still running after the run dropped the command never resumes into a
// freed one. NOTE: for that the flow owns its commands through std::shared_ptr.
class Command : public ICommand, public Eng::SharedCoroutineOwner {
public:
    Eng::Task<> Execute() override = 0;

    // Raises CommandCanceled in the caller. Called while Execute runs, it fails the command
    // and ends its flow's run like any other failure. NOTE: called from a callback after
    // Execute returned a pending task, the error goes to that callback's caller and the
    // command's task never completes, so the run goes no further either.
    [[noreturn]] void Cancel();
};

}  // namespace Vorn::Core
