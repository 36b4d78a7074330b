// Registering the scene builders under the scene names.
#include "content/scenes/Scenes.h"

#include "content/debug/DebugTemplates.h"
#include "content/gameplay/GameplayContent.h"
#include "content/levels/AreaTemplates.h"
#include "content/sounds/SoundContent.h"
#include "content/ui/AdTemplates.h"
#include "content/ui/LevelWindows.h"
#include "engine/core/SceneManager.h"
#include "src/core/scenes/SceneNames.h"

namespace Mobrush::Content {

void RegisterScenes() {
    // The templates the scenes place first: the level areas, the windows, the debug panel with
    // its sections (the loader scene's debug button opens it), and the gameplay's crowds,
    // gates, effects and panel cards.
    RegisterAreas();
    RegisterLevelWindows();
    RegisterDebugTemplates();
    Gameplay::RegisterGameplayTemplates();
    RegisterAdTemplates();
    Eng::SceneManager::Register(Halvren::Flow::kSplashScene, BuildSplashScene);
    Eng::SceneManager::Register(Halvren::Flow::kLoaderScene, BuildLoaderScene);
    Eng::SceneManager::Register(Halvren::Flow::kGameScene, BuildGameScene);
    // Templates the modules instantiate by path.
    RegisterSoundTemplates();
}

}  // namespace Mobrush::Content
