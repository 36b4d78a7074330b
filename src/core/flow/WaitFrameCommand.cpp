// Waiting for the next frame.
#include "src/core/flow/WaitFrameCommand.h"

#include "engine/async/Awaiters.h"

namespace Vorn::Core {

// A wait of zero seconds: on the main thread that is the next frame, through the one
// next-frame queue of the frame loop.
Eng::Task<> WaitFrameCommand::Execute() { co_await Eng::Delay(0); }

}  // namespace Vorn::Core
