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

Eng::Task<> PrepareCurrentLevelCommand::Execute() {
    std::shared_ptr<const Level> level = levelProvider_->CurrentLevel();
    if (!level) {
        throw std::runtime_error("The current level " + std::to_string(levelProvider_->CurrentLevelNumber()) +
                                 " has not been built (see the error logged when it was restored)");
    }
    bus_->Fire(PrepareLevel{level});

    // The handler takes itself off the bus when it runs; the token it needs is filled in
    // right after subscribing, before any firing can reach it.
    struct Wait {
        Eng::TaskCompletionSource<> ready;
        Eng::SignalToken token;
    };
    auto wait = std::make_shared<Wait>();
    std::weak_ptr<Eng::SignalBus> bus = bus_;
    wait->token = bus_->Subscribe<LevelReadyToStart>([wait, bus] {
        if (auto alive = bus.lock()) alive->TryUnsubscribe(wait->token);
        wait->ready.TrySetResult();
    });
    co_await wait->ready.GetTask();
}

}  // namespace Halvren::LevelBased
