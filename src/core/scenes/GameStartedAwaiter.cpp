// Holding actions back until the game scene is ready.
#include "src/core/scenes/GameStartedAwaiter.h"

#include "src/core/scenes/GameSceneLoaded.h"

namespace Halvren::Flow {

GameStartedAwaiter::GameStartedAwaiter(Eng::Injector& injector) : bus_(injector.Resolve<Eng::SignalBus>()) {}

void GameStartedAwaiter::Initialize() {
    subscription_ = bus_->SubscribeScoped<GameSceneLoaded>([this] { OnGameSceneLoaded(); });
}

void GameStartedAwaiter::ExecuteAfterGameStarted(std::function<void()> action) {
    if (gameStarted_)
        action();
    else
        actions_.push_back(std::move(action));
}

void GameStartedAwaiter::OnGameSceneLoaded() {
    gameStarted_ = true;
    // By index: an action may add another, which then runs at once rather than being queued.
    for (std::size_t i = 0; i < actions_.size(); ++i) actions_[i]();
    actions_.clear();
}

}  // namespace Halvren::Flow
