// The level flow's two stopwatches: play time of the current level, time since start-up.
#pragma once

#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/SignalBus.h"
#include "src/levels/ITimeCounter.h"

namespace Halvren::LevelBased {

// When initialized it subscribes, in this order: LevelStarted -> game play Init, ProcessFail
// -> game play Pause, LevelEnded -> total Pause, LevelEnding -> game play Pause; then it
// starts the total counter. So the total counter stops at the first level end for good.
// Main thread.
class TimeCounterController final : public ITimeCounterController, public Eng::IInitializable {
public:
    explicit TimeCounterController(Eng::Injector& injector);
    TimeCounterController(std::shared_ptr<Eng::SignalBus> bus, std::shared_ptr<ITimeCounter> gamePlay,
                          std::shared_ptr<ITimeCounter> total);
    ~TimeCounterController() override;

    void Initialize() override;

    ITimeCounter& GamePlayTimeCounter() override { return *gamePlay_; }
    ITimeCounter& TotalTimeCounter() override { return *total_; }

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    std::shared_ptr<ITimeCounter> gamePlay_;
    std::shared_ptr<ITimeCounter> total_;
    std::vector<Eng::SignalToken> tokens_;
};

}  // namespace Halvren::LevelBased
