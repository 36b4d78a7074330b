// The contract of one step of a signal-driven flow.
#pragma once

#include "engine/async/Task.h"

namespace Vorn::Core {

// A step of a flow: Execute starts it and returns the task that completes (or fails) when the
// step is over. The flow awaits it before the next step starts.
class ICommand {
public:
    virtual ~ICommand() = default;
    virtual Eng::Task<> Execute() = 0;
};

}  // namespace Vorn::Core
