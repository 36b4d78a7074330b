// Turns the level signals into the level's state.
#include "src/levels/LevelStateTracker.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

LevelStateTracker::LevelStateTracker(Eng::Injector& injector) : bus_(injector.Resolve<Eng::SignalBus>()) {}

LevelStateTracker::~LevelStateTracker() {
    for (const auto& token : tokens_) bus_->TryUnsubscribe(token);
}

void LevelStateTracker::Initialize() {
    Track<PrepareLevel>(LevelState::Preparing);
    Track<LevelReadyToStart>(LevelState::Prepared);
    Track<LevelStarted>(LevelState::Started);
    Track<LevelCompleting>(LevelState::Completing);
    Track<LevelFailing>(LevelState::Failing);
    Track<LevelCompleted>(LevelState::Completed);
    Track<LevelFailed>(LevelState::Failed);
}

template <class S>
void LevelStateTracker::Track(LevelState state) {
    // NOTE: the tokens are withdrawn when the tracker goes, so the handlers never outlive it.
    tokens_.push_back(bus_->Subscribe<S>([this, state] { SetState(state); }));
}

void LevelStateTracker::SetState(LevelState state) {
    const LevelState old = current_;
    previous_ = old;
    current_ = state;
    if (old != state) changed_(old, state);
}

}  // namespace Halvren::LevelBased
