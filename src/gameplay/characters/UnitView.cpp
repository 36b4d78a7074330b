// Starting a unit's run.
#include "src/gameplay/characters/UnitView.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Characters {

// Begins the run animation once the level is running, at once or through a LevelStarted
// subscription. Inject has to come before Start, which uses both resolved services.
void UnitView::Inject(Eng::Injector& injector) {
    bus_ = injector.Resolve<Eng::SignalBus>();
    levelState_ = injector.Resolve<LevelBased::ILevelStateProvider>();
}

void UnitView::Start() {
    if (levelState_->CurrentState() == LevelBased::LevelState::Started) {
        Run();
        return;
    }
    startedToken_ = bus_->Subscribe<LevelBased::LevelStarted>([this] { Run(); });
}

void UnitView::OnDestroy() {
    // The token is empty for a unit that never waited, and the bus is null if Inject never ran.
    if (startedToken_ && bus_) bus_->TryUnsubscribe(startedToken_);
    startedToken_ = {};
}

void UnitView::Run() {
    if (auto* animator = animationsController.Get()) animator->StartRunAnimation();
}

}  // namespace Halvren::Mobrush::Characters
