// Marking a scene as changed: an editor-only step, reported when asked for in the game.
#pragma once

#include "engine/core/GameObject.h"

namespace Vorn::Core {

class SceneExtensions {
public:
    // The game has no editor to save scenes: nothing is marked. With `log` set it says so
    // (a warning in yellow naming the object's scene and the object).
    static void SetSceneDirty(const Eng::GameObject& object, bool log);
};

}  // namespace Vorn::Core
