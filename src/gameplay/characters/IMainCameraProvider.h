// Where the count labels look: the game's main camera.
#pragma once

#include "engine/render/Camera.h"

namespace Halvren::Mobrush::Characters {

// The game-cameras controller holds the main camera; this is what the labels need of it.
// NOTE: bound by the gameplay module over the cameras controller; where nothing is bound
// the labels face the engine's main camera, which is the same camera.
class IMainCameraProvider {
public:
    virtual ~IMainCameraProvider() = default;
    // Null while there is none.
    virtual Eng::Camera* MainCamera() const = 0;
};

}  // namespace Halvren::Mobrush::Characters
