// The command that lets one frame pass within a flow.
#pragma once

#include "src/core/flow/Command.h"

namespace Vorn::Core {

// Started in frame n, it completes in the update of frame n+1 (on the main thread).
class WaitFrameCommand : public Command {
public:
    Eng::Task<> Execute() override;
};

}  // namespace Vorn::Core
