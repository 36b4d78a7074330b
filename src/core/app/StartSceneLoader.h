// The cold-start guard: a scene opened directly sends the game through its first scene.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Vorn::Core {

// Placed in scenes that can be opened directly during development. When created before any
// AppRoot has started, it warns and loads `defaultSceneToLoad` alone; afterwards it does
// nothing.
class StartSceneLoader : public Eng::Component {
public:
    void Awake() override;

    std::string defaultSceneToLoad = "Splash";
};

}  // namespace Vorn::Core
