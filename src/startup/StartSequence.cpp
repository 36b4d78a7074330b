// The program's start sequence.
#include "src/startup/StartSequence.h"

#include "src/configs/ApplyFetchedConfigsCommand.h"
#include "src/configs/InitConfigsFetchingCommand.h"
#include "src/core/app/StartModulesCommand.h"
#include "src/core/scenes/InitSplashCommand.h"
#include "src/core/scenes/RemoveSplashCommand.h"
#include "src/core/scenes/SwitchSceneCommand.h"
#include "src/saves/StartProcessingSavesCommand.h"
#include "src/saves/TryUnblockSavesCommand.h"
#include "src/saves/WaitAndApplySaveCommand.h"

namespace Vorn::Core {

void BindStartSequence(SignalCommandBinder<StartApp>& chain) {
    // One step after the other. To add a step: include its command's header above, put
    // `.To<TheCommand>()` at its place in this chain, and add the command's module target to
    // DEPS in src/startup/CMakeLists.txt.
    chain.To<Halvren::Flow::InitSplashCommand>()
        .To<Vorn::Configs::InitConfigsFetchingCommand>()
        .To<Vorn::Saves::StartProcessingSavesCommand>()
        .To<StartModulesCommand>()
        .To<Vorn::Configs::ApplyFetchedConfigsCommand>()
        .To<Vorn::Saves::WaitAndApplySaveCommand>()
        .To<Vorn::Saves::TryUnblockSavesCommand>()
        .To<Halvren::Flow::SwitchToGameCommand>()
        .To<Halvren::Flow::RemoveSplashCommand>();
}

}  // namespace Vorn::Core
