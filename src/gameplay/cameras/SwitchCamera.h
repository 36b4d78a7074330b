// Flow commands that switch the virtual camera, with a target or none.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/gameplay/cameras/GameCamerasController.h"

namespace Halvren::Mobrush::Cameras {

// Clears the current camera's targets, switches to CameraType and aims the new camera at
// Target. With ShouldBlock it completes once the blend has ended (two frames at least),
// else at once.
class SwitchCamera : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector) { controller_ = injector.Resolve<GameCamerasController>(); }
    Eng::Task<> Execute() override;

    virtual bool ShouldBlock() const { return false; }
    virtual Cameras::CameraType CameraType() const = 0;
    virtual Eng::Transform* Target() const { return nullptr; }

private:
    Eng::Ref<GameCamerasController> controller_;
};

class SwitchToHomeCamera : public SwitchCamera {
public:
    Cameras::CameraType CameraType() const override { return Cameras::CameraType::Home; }
};

class SwitchToGameCamera : public SwitchCamera {
public:
    Cameras::CameraType CameraType() const override { return Cameras::CameraType::Game; }
};

class SwitchToEndCamera : public SwitchCamera {
public:
    Cameras::CameraType CameraType() const override { return Cameras::CameraType::End; }
};

}  // namespace Halvren::Mobrush::Cameras
