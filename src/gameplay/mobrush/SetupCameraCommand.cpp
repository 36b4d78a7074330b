// Pointing the cameras at the player's crowd.
#include "src/gameplay/mobrush/SetupCameraCommand.h"

#include <stdexcept>
#include <string>

#include "src/gameplay/characters/CharacterView.h"

namespace Halvren::Mobrush {

void SetupCameraCommand::Inject(Eng::Injector& injector) {
    levelViewProvider_ = injector.Resolve<Assembly::ILevelViewProvider>();
    controller_ = injector.Resolve<Cameras::GameCamerasController>();
}

Eng::Task<> SetupCameraCommand::Execute() {
    // The level view is looked up afresh here, but its player crowd must already have been
    // spawned, which is the work of PrepareLevelViewCommand.
    levelViewProvider_->FindLevelView();
    const Assembly::MobrushLevel* level = levelViewProvider_->Level().Get();
    if (!level) throw std::logic_error("The placed level area has no level view for the cameras to follow");
    const Characters::CharacterView* player = level->Player().Get();
    // A missing player view and a view without a root both give a null target, so one check covers
    // both. It runs before the switch, so a failure here leaves the cameras as they were.
    Eng::Transform* target = player ? player->root.Get() : nullptr;
    if (!target) throw std::logic_error("The level '" + level->gameObject().name() + "' has no player crowd to follow");
    Cameras::GameCamerasController& controller = *controller_;
    controller.SwitchCameraTo(CameraType());
    Cameras::VirtualCamera* current = controller.CurrentCamera();
    // The switch reports nothing here, so its outcome is read from the current camera; without the
    // type check, a different camera could be aimed at the crowd.
    if (!current || current->Type() != CameraType())
        throw std::logic_error("The game scene has no camera of type " +
                               std::to_string(static_cast<std::int32_t>(CameraType())));
    current->LookAt(target);
    return Eng::CompletedTask();
}

}  // namespace Halvren::Mobrush
