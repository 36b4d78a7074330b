// Prepares the current level and waits until it is ready to start.
#include "src/levels/PrepareCurrentLevelCommand.h"

#include <stdexcept>
#include <string>

#include "engine/async/TaskCompletionSource.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

void PrepareCurrentLevelCommand::Inject(Eng::Injector& injector) {
    levelProvider_ = injector.Resolve<ILevelProvider>();
    bus_ = injector.Resolve<Eng::SignalBus>();
}

namespace {

// The next LevelReadyToStart, through a handler that takes itself off the bus when it runs.
// NOTE: the handler owns the completion and the waiting coroutine owns only the task, and the
// handler holds the bus weakly: a wait still pending when the game goes away ties nothing to
// the bus, so the bus and the wait are freed with it.
Eng::Task<> NextLevelReady(Eng::SignalBus& bus) {
    struct Wait {
        Eng::TaskCompletionSource<> ready;
        Eng::SignalToken token;
    };
    auto wait = std::make_shared<Wait>();
    std::weak_ptr<Eng::SignalBus> weakBus = bus.weak_from_this();
    // The token is filled in right after subscribing, before any firing can reach the handler.
    wait->token = bus.Subscribe<LevelReadyToStart>([wait, weakBus] {
        if (auto alive = weakBus.lock()) alive->TryUnsubscribe(wait->token);
        wait->ready.TrySetResult();
    });
    return wait->ready.GetTask();
}

}  // namespace

Eng::Task<> PrepareCurrentLevelCommand::Execute() {
    std::shared_ptr<const Level> level = levelProvider_->CurrentLevel();
    if (!level) {
        throw std::runtime_error("The current level " + std::to_string(levelProvider_->CurrentLevelNumber()) +
                                 " has not been built (see the error logged when it was restored)");
    }
    bus_->Fire(PrepareLevel{level});
    Eng::Task<> ready = NextLevelReady(*bus_);
    // Nothing of the command needs the bus after this; see NextLevelReady.
    bus_.reset();
    co_await std::move(ready);
}

}  // namespace Halvren::LevelBased
