// The finish: each crowd turns to its end point, then rushes into the other crowd.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/assembly/LevelViewProvider.h"
#include "src/gameplay/characters/CharacterView.h"

namespace Halvren::Mobrush::Assembly {

// In the level area. From its start it listens to its trigger: a collider of a crowd that
// enters fires LevelFinish and sends that crowd to its end point (`playerTarget` or
// `botTarget`), keeping its forward speed; once there it rushes at the other crowd's root.
// Colliders without a crowd view above them are ignored.
class FinishScene : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Vorn::Core::TriggerSource> triggerSource;
    Eng::Ref<Eng::Transform> botTarget;
    Eng::Ref<Eng::Transform> playerTarget;
    float duration = 1.0f;  // not read

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    void StartFinishScene(Eng::Collider& other);
    void MoveToTarget(Characters::CharacterView& characterView);
    void MoveInsideOther(Characters::CharacterView& characterView);

private:
    std::shared_ptr<ILevelViewProvider> levelViews_;
    std::shared_ptr<Eng::SignalBus> bus_;
    Vorn::Core::TriggerSource::Slot::Id enterListener_ = 0;
};

}  // namespace Halvren::Mobrush::Assembly
