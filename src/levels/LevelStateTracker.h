// Turns the level signals into the level's state.
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/SignalBus.h"
#include "src/levels/LevelState.h"

namespace Halvren::LevelBased {

// When initialized it subscribes, in this order: PrepareLevel -> Preparing, LevelReadyToStart
// -> Prepared, LevelStarted -> Started, LevelCompleting -> Completing, LevelFailing ->
// Failing, LevelCompleted -> Completed, LevelFailed -> Failed. It does not check the order:
// any state is left by the signal that sets another. Setting a state always moves the held
// one into PreviousState; only a different state raises LevelStateChanged. Main thread.
class LevelStateTracker final : public ILevelStateProvider, public Eng::IInitializable {
public:
    explicit LevelStateTracker(Eng::Injector& injector);
    explicit LevelStateTracker(std::shared_ptr<Eng::SignalBus> bus) : bus_(std::move(bus)) {}
    ~LevelStateTracker() override;

    void Initialize() override;

    LevelState CurrentState() const override { return current_; }
    LevelState PreviousState() const override { return previous_; }
    LevelStateChangedEvent& LevelStateChanged() override { return changed_; }

private:
    template <class S>
    void Track(LevelState state);
    void SetState(LevelState state);

    std::shared_ptr<Eng::SignalBus> bus_;
    std::vector<Eng::SignalToken> tokens_;
    LevelState current_ = LevelState::None;
    LevelState previous_ = LevelState::None;
    LevelStateChangedEvent changed_;
};

}  // namespace Halvren::LevelBased
