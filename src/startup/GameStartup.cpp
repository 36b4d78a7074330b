// Starting a run of the game.
#include "src/startup/GameStartup.h"

#include "engine/core/Engine.h"
#include "engine/di/ProjectContext.h"
#include "engine/input/InputHooks.h"
#include "engine/ui/UiInput.h"
#include "src/core/app/AppContext.h"
#include "src/core/app/AppRoot.h"
#include "src/startup/ConfigurableRoster.h"
#include "src/startup/ModuleRoster.h"
#include "src/startup/SaveRecordRoster.h"
#include "src/core/tools/AsyncTools.h"
#include "src/core/tools/NextFrameHelper.h"

namespace Vorn::Core {

void StartGame(Eng::Engine& engine, const char* firstScene) {
    // The main thread's identity and the next-frame queue before anything can post to them.
    AsyncTools::Initialize();
    NextFrameHelper::Initialize();
    AppRoot::ResetForNewRun();
    Eng::ProjectContext::Reset();
    Eng::ProjectContext::SetInstaller([](Eng::Container& container) {
        Vorn::Configs::AutoConfigurables::SetTable(ConfigurableRoster());
        DeclareSaveRecords(Vorn::Saves::SaveComponentTable::Global());
        AppContext(ModuleRoster()).Install(container);
    });
    Eng::ProjectContext::InstallObjectHook(engine);
    // Devices first, then the UI's routing of their pointer events and typing, every frame.
    Eng::Input::AttachInput(engine);
    Eng::AttachUiPointerRouting(engine);
    Eng::AttachUiKeyboardRouting(engine);
    engine.scenes().LoadSceneAsync(firstScene, Eng::LoadSceneMode::Single);
}

}  // namespace Vorn::Core
