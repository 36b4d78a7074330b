// Waiting for the next frame.
#include "src/core/flow/WaitFrameCommand.h"

#include "engine/async/Awaiters.h"

namespace Vorn::Core {

Eng::Task<> WaitFrameCommand::Execute() { co_await Eng::NextFrame(); }

}  // namespace Vorn::Core
