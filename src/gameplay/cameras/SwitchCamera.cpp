// Flow commands that switch the virtual camera.
#include "src/gameplay/cameras/SwitchCamera.h"

#include "engine/async/TaskCompletionSource.h"

namespace Halvren::Mobrush::Cameras {

// Clears the old camera's aim before the switch and sets the new one's after it, asking
// CurrentCamera afresh each time. Either may be missing, and a null Target leaves the new camera
// without an aim.
Eng::Task<> SwitchCamera::Execute() {
    GameCamerasController& controller = *controller_;
    if (VirtualCamera* current = controller.CurrentCamera()) current->ResetLook();
    controller.SwitchCameraTo(CameraType());
    if (VirtualCamera* current = controller.CurrentCamera()) current->LookAt(Target());
    if (!ShouldBlock()) co_return;
    Eng::TaskCompletionSource<> blended;
    controller.ExecuteAfterBlend([blended]() mutable { blended.TrySetResult(); });
    co_await blended.GetTask();
}

}  // namespace Halvren::Mobrush::Cameras
