// The editor-only scene mark.
#include "src/core/uitools/SceneExtensions.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "src/core/tools/LogColors.h"

namespace Vorn::Core {

// Only reads the object and logs a warning when asked to, leaving the scene as it is. An object
// without a scene gives an empty scene name in the text.
void SceneExtensions::SetSceneDirty(const Eng::GameObject& object, bool log) {
    if (!log) return;
    const Eng::Scene* scene = object.scene();
    const std::string sceneName = scene ? scene->name() : std::string();
    Eng::Log::Warning(ToYellow("Cannot mark scene " + sceneName + " with gameobject " + object.name() +
                               " as dirty in non-editor environment!"));
}

}  // namespace Vorn::Core
