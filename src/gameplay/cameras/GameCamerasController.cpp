// Switches the game scene's virtual cameras by role.
#include "src/gameplay/cameras/GameCamerasController.h"

#include <stdexcept>

#include "engine/async/FrameRoutine.h"
#include "engine/core/GameObject.h"

namespace Halvren::Mobrush::Cameras {

// Makes this controller resolvable by its type, then switches and shakes the scene's virtual
// cameras and delays actions until a blend is over. The binding handle is kept so that OnDestroy
// can withdraw the binding. The main camera and its brain are cached and looked up again once
// dead, and AfterBlend asks for the brain anew on each pass of its wait.
void GameCamerasController::Inject(Eng::Injector& injector) {
    binding_ = injector.container().BindComponent<GameCamerasController>(*this);
}

void GameCamerasController::Start() {
    MainCamera();
    Brain();
}

void GameCamerasController::OnDestroy() { binding_.Reset(); }

Eng::Camera* GameCamerasController::MainCamera() {
    if (!mainCamera_.IsAlive()) mainCamera_ = Eng::Camera::main();
    return mainCamera_.Get();
}

Eng::CameraBrain* GameCamerasController::Brain() {
    if (!brain_.IsAlive()) {
        Eng::Camera* camera = MainCamera();
        // Without a main camera the brain stays null, and the next call tries again.
        brain_ = camera ? camera->GetComponent<Eng::CameraBrain>() : nullptr;
    }
    return brain_.Get();
}

void GameCamerasController::SwitchCameraTo(CameraType type) {
    for (const auto& ref : cameras) {
        VirtualCamera* camera = ref.Get();
        if (!camera) continue;
        if (camera->Type() == type) {
            // Each match overwrites the one before: with two cameras of the type both are switched
            // on and the later one becomes current.
            currentCamera_ = camera;
            camera->SetActive(true);
        } else {
            camera->SetActive(false);
        }
    }
    // Set even when no camera matched. After Game, a switch to End without an End camera leaves
    // the type at End while currentCamera_ is still the Game camera.
    currentCameraType_ = type;
}

void GameCamerasController::ShakeCamera(CameraShakeType type) {
    std::vector<VirtualCamera*> picked;
    for (const auto& ref : cameras) {
        // A camera that is already shaking is left out, so a second call during a shake does not
        // restart it.
        if (VirtualCamera* camera = ref.Get(); camera && camera->IsActive() && !camera->IsShaking())
            picked.push_back(camera);
    }
    const CameraShake* shake = nullptr;
    for (const CameraShake& candidate : shakes) {
        if (candidate.type == type) {
            shake = &candidate;
            break;
        }
    }
    if (!shake) return;
    for (VirtualCamera* camera : picked) camera->SetShake(shake);
}

VirtualCamera& GameCamerasController::GetCamera(CameraType type) const {
    for (const auto& ref : cameras) {
        if (VirtualCamera* camera = ref.Get(); camera && camera->Type() == type) return *camera;
    }
    throw std::logic_error("Sequence contains no matching element");
}

void GameCamerasController::ExecuteAfterBlend(std::function<void()> action) {
    // The routine is started on this component, which ties its life to it; the action is moved in
    // because it runs frames later.
    Eng::StartRoutine(*this, AfterBlend(std::move(action)));
}

Eng::FrameRoutine GameCamerasController::AfterBlend(std::function<void()> action) {
    // Hosted by this controller: stopped before it could resume into a dead one.
    co_await Eng::Wait::NextFrame{};
    // After a single wait the loop below could look before the blend has begun and let the action
    // run too early.
    co_await Eng::Wait::NextFrame{};
    while (Brain() && Brain()->IsBlending()) co_await Eng::Wait::NextFrame{};
    // With no brain the loop ends at once, so the action still runs, after the two frames.
    if (action) action();
}

}  // namespace Halvren::Mobrush::Cameras
