// Switches the game scene's virtual cameras by role, reports the end of a blend, and shakes.
#pragma once

#include <functional>
#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/render/Camera.h"
#include "src/gameplay/cameras/CameraShake.h"
#include "src/gameplay/cameras/VirtualCamera.h"

namespace Halvren::Mobrush::Cameras {

// A scene component: injected when the scene loads, it makes itself available to others as
// GameCamerasController for as long as it lives. The main camera and its brain (which blends
// between the live rig cameras) are found when it starts, or on first use.
// Main thread.
class GameCamerasController : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the scene.
    std::vector<CameraShake> shakes;
    // In editor order.
    std::vector<Eng::Ref<VirtualCamera>> cameras;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    // The camera of `type` becomes current and on (the last one of that type if several);
    // every other camera goes off; the brain blends to it. A type no camera has switches
    // every camera off and keeps the current camera.
    void SwitchCameraTo(CameraType type);
    // Shakes the cameras that are on and not shaking with the first shake of `type`;
    // nothing without one.
    void ShakeCamera(CameraShakeType type);
    // The first camera of `type`; std::logic_error "Sequence contains no matching element"
    // when there is none.
    VirtualCamera& GetCamera(CameraType type) const;
    // Runs `action` once the brain has no blend under way, two frames from now at the
    // earliest (a blend starts in the frame after a switch). Stopped with this component.
    void ExecuteAfterBlend(std::function<void()> action);

    CameraType CurrentCameraType() const { return currentCameraType_; }
    VirtualCamera* CurrentCamera() const { return currentCamera_.Get(); }
    Eng::Camera* MainCamera();
    Eng::CameraBrain* Brain();

private:
    Eng::FrameRoutine AfterBlend(std::function<void()> action);

    Eng::BindingHandle binding_;
    Eng::Ref<Eng::Camera> mainCamera_;
    Eng::Ref<Eng::CameraBrain> brain_;
    CameraType currentCameraType_ = CameraType::None;
    Eng::Ref<VirtualCamera> currentCamera_;
};

}  // namespace Halvren::Mobrush::Cameras
