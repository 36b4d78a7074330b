// The flow module's bindings.
#include "src/core/scenes/GameFlowInstaller.h"

#include "src/core/scenes/GameSceneLoaded.h"
#include "src/core/scenes/GameStartedAwaiter.h"
#include "src/core/scenes/Splash.h"

namespace Halvren::Flow {

void GameFlowInstaller::InstallBindings() {
    container().Bind<ISplash>().To<Splash>().AsSingle();
    container().BindInterfacesAndSelfTo<GameStartedAwaiter>().AsSingle();
    DeclareSignal<GameSceneLoaded>();

    // The chain may end with this method: the wrapper registered by its first To shares the
    // command list.
    auto startApp = BindSignalToCommand<Vorn::Core::StartApp>();
    // Calling an empty std::function would throw std::bad_function_call.
    if (startSequence_) startSequence_(startApp);
}

}  // namespace Halvren::Flow
