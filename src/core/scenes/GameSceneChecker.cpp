// Announcing the game scene.
#include "src/core/scenes/GameSceneChecker.h"

#include "engine/async/FrameRoutine.h"
#include "engine/core/Engine.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/core/scenes/SceneNames.h"

namespace Halvren::Flow {

namespace {

// Hosted by the checker: stopped if the game scene goes before the frame has passed.
Eng::FrameRoutine AnnounceNextFrame(std::shared_ptr<Eng::SignalBus> bus) {
    co_await Eng::Wait::NextFrame{};
    bus->Fire<GameSceneLoaded>();
}

}  // namespace

void GameSceneChecker::Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

void GameSceneChecker::Start() {
    auto& scenes = Eng::Engine::Current().scenes();
    if (Eng::Scene* game = scenes.GetSceneByName(kGameScene)) scenes.SetActiveScene(*game);
    Eng::StartRoutine(*this, AnnounceNextFrame(bus_));
}

}  // namespace Halvren::Flow
