// Points the cameras at the player's crowd of the current level.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/gameplay/assembly/LevelViewProvider.h"
#include "src/gameplay/cameras/CameraType.h"
#include "src/gameplay/cameras/GameCamerasController.h"

namespace Halvren::Mobrush {

// Finds the level view of the placed area, switches the cameras to CameraType, and makes the
// now current camera look at and follow the root of that level's player crowd. Completes at
// once; fails, ending its flow, when there is no level view, no spawned player crowd, or no
// camera of that type.
class SetupCameraCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector);
    Eng::Task<> Execute() override;

    virtual Cameras::CameraType CameraType() const = 0;

private:
    std::shared_ptr<Assembly::ILevelViewProvider> levelViewProvider_;
    Eng::Ref<Cameras::GameCamerasController> controller_;
};

// SwitchingToHome, last: the home camera on the player's crowd.
class SetupHomeCameraCommand : public SetupCameraCommand {
public:
    Cameras::CameraType CameraType() const override { return Cameras::CameraType::Home; }
};

// LevelStarted, last: the game camera on the player's crowd.
class SetupGameCameraCommand : public SetupCameraCommand {
public:
    Cameras::CameraType CameraType() const override { return Cameras::CameraType::Game; }
};

}  // namespace Halvren::Mobrush
