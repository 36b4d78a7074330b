// The core module's bindings.
#include "src/core/app/CoreInstaller.h"

#include "src/core/app/FrameRoutineRunner.h"
#include "src/core/app/StartApp.h"

namespace Vorn::Core {

// Binds the single frame routine runner on a new game object and declares StartApp, the signal
// AppRoot fires.
void CoreInstaller::InstallBindings() {
    container().Bind<FrameRoutineRunner>().FromNewComponentOnNewGameObject().AsSingle();
    DeclareSignal<StartApp>();
}

}  // namespace Vorn::Core
