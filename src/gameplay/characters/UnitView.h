// Starts a unit's run when the level runs.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/gameplay/characters/UnitAnimator.h"
#include "src/levels/LevelState.h"

namespace Halvren::Mobrush::Characters {

// When the unit starts: if the level is already Started the run begins at once (units spawned
// by a gate during play), otherwise it begins on LevelStarted.
// NOTE: only a unit that waits subscribes: a gate can add thousands of units to a running
// level, and a subscription each (made and dropped again) would cost them for nothing.
class UnitView : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<UnitAnimator> animationsController;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

private:
    void Run();

    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<LevelBased::ILevelStateProvider> levelState_;
    Eng::SignalToken startedToken_;
};

}  // namespace Halvren::Mobrush::Characters
