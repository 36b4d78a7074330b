// The flow module's bindings and the start sequence.
#include "src/core/scenes/GameFlowInstaller.h"

#include "src/core/app/StartApp.h"
#include "src/core/app/StartModulesCommand.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/core/scenes/GameStartedAwaiter.h"
#include "src/core/scenes/InitSplashCommand.h"
#include "src/core/scenes/RemoveSplashCommand.h"
#include "src/core/scenes/Splash.h"
#include "src/core/scenes/SwitchSceneCommand.h"
#include "src/configs/ApplyFetchedConfigsCommand.h"
#include "src/configs/InitConfigsFetchingCommand.h"
#include "src/saves/StartProcessingSavesCommand.h"
#include "src/saves/TryUnblockSavesCommand.h"
#include "src/saves/WaitAndApplySaveCommand.h"

namespace Halvren::Flow {

void GameFlowInstaller::InstallBindings() {
    container().Bind<ISplash>().To<Splash>().AsSingle();
    container().BindInterfacesAndSelfTo<GameStartedAwaiter>().AsSingle();
    DeclareSignal<GameSceneLoaded>();

    // The start sequence, one step after the other. To add a step: include its command's
    // header above, put `.To<TheCommand>()` at its place in this chain, and add the command's
    // module target to DEPS in src/core/scenes/CMakeLists.txt.
    BindSignalToCommand<Vorn::Core::StartApp>()
        .To<InitSplashCommand>()
        .To<Vorn::Configs::InitConfigsFetchingCommand>()
        .To<Vorn::Saves::StartProcessingSavesCommand>()
        .To<Vorn::Core::StartModulesCommand>()
        .To<Vorn::Configs::ApplyFetchedConfigsCommand>()
        .To<Vorn::Saves::WaitAndApplySaveCommand>()
        .To<Vorn::Saves::TryUnblockSavesCommand>()
        .To<SwitchToGameCommand>()
        .To<RemoveSplashCommand>();
}

}  // namespace Halvren::Flow
