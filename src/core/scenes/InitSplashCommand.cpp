// Initialising the splash.
#include "src/core/scenes/InitSplashCommand.h"

namespace Halvren::Flow {

Eng::Task<> InitSplashCommand::Execute() {
    splash_->Init();
    co_return;
}

}  // namespace Halvren::Flow
