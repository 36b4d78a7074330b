// The level flow's two stopwatches.
#include "src/levels/TimeCounterController.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

// Drives two stopwatches from the level signals, one for play and one for the total. The play
// counter restarts at LevelStarted and pauses on ProcessFail or LevelEnding, while the total
// pauses on LevelEnded. No signal has an effect until Initialize subscribes the handlers, and the
// destructor withdraws them through the kept tokens.
TimeCounterController::TimeCounterController(Eng::Injector& injector)
    : TimeCounterController(injector.Resolve<Eng::SignalBus>(), injector.Resolve<ITimeCounter>(),
                            injector.Resolve<ITimeCounter>()) {}

TimeCounterController::TimeCounterController(std::shared_ptr<Eng::SignalBus> bus,
                                             std::shared_ptr<ITimeCounter> gamePlay,
                                             std::shared_ptr<ITimeCounter> total)
    : bus_(std::move(bus)), gamePlay_(std::move(gamePlay)), total_(std::move(total)) {}

TimeCounterController::~TimeCounterController() {
    for (const auto& token : tokens_) bus_->TryUnsubscribe(token);
}

void TimeCounterController::Initialize() {
    // NOTE: the handlers hold the counters, not this controller, which may go first.
    tokens_.push_back(bus_->Subscribe<LevelStarted>([counter = gamePlay_] { counter->Init(); }));
    tokens_.push_back(bus_->Subscribe<ProcessFail>([counter = gamePlay_] { counter->Pause(); }));
    tokens_.push_back(bus_->Subscribe<LevelEnded>([counter = total_] { counter->Pause(); }));
    tokens_.push_back(bus_->Subscribe<LevelEnding>([counter = gamePlay_] { counter->Pause(); }));
    // The total counts from here and not from LevelStarted, so it includes the time before play
    // begins.
    total_->Init();
}

}  // namespace Halvren::LevelBased
