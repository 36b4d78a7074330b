// Removing the splash.
#include "src/core/scenes/RemoveSplashCommand.h"

namespace Halvren::Flow {

Eng::Task<> RemoveSplashCommand::Execute() {
    splash_->Remove([] {}, kDuration);
    co_return;
}

}  // namespace Halvren::Flow
