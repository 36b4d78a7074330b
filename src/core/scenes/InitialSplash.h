// The splash scene's component: it hands the game over to the loader scene.
#pragma once

#include "engine/core/Component.h"

namespace Halvren::Flow {

// When it starts: one frame later the loader scene is loaded additively, and once it is,
// the splash scene starts unloading (itself included).
class InitialSplash : public Eng::Component {
public:
    void Start() override;
};

}  // namespace Halvren::Flow
