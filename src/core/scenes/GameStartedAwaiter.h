// Runs actions once the game scene is ready, or at once when it already is.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"

namespace Halvren::Flow {

// One instance, bound as itself and as an initializable: it subscribes to GameSceneLoaded
// when initialized. On that signal it marks the game as started and runs the waiting actions
// in the order they were added, then forgets them. NOTE: an action that throws passes its
// error on at once (out of the signal's Fire): the later actions do not run and the list is
// kept. Main thread.
class GameStartedAwaiter : public Eng::IInitializable {
public:
    explicit GameStartedAwaiter(Eng::Injector& injector);
    void Initialize() override;

    // Runs `action` at once when the game has started, else when it does.
    void ExecuteAfterGameStarted(std::function<void()> action);
    bool gameStarted() const { return gameStarted_; }

private:
    void OnGameSceneLoaded();

    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::ScopedSignalSubscription subscription_;
    std::vector<std::function<void()>> actions_;
    bool gameStarted_ = false;
};

}  // namespace Halvren::Flow
