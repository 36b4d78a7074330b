// Registering the scene builders under the scene names.
#include "content/scenes/Scenes.h"

#include "content/ui/Templates.h"
#include "engine/core/SceneManager.h"
#include "src/core/scenes/SceneNames.h"

namespace Mobrush::Content {

void RegisterScenes() {
    // The scenes' objects use the templates from their first frame on.
    RegisterUiTemplates();
    Eng::SceneManager::Register(Halvren::Flow::kSplashScene, BuildSplashScene);
    Eng::SceneManager::Register(Halvren::Flow::kLoaderScene, BuildLoaderScene);
    Eng::SceneManager::Register(Halvren::Flow::kGameScene, BuildGameScene);
}

}  // namespace Mobrush::Content
