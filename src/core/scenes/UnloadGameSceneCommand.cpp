// Unloading the game scene on the routine runner.
#include "src/core/scenes/UnloadGameSceneCommand.h"

#include "engine/async/FrameRoutine.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Engine.h"
#include "src/core/scenes/SceneNames.h"

namespace Halvren::Flow {

namespace {

Eng::FrameRoutine Unload(Eng::TaskCompletionSource<> done) {
    co_await Eng::Engine::Current().scenes().UnloadSceneAsync(kGameScene);
    done.TrySetResult();
}

}  // namespace

void UnloadGameSceneCommand::Inject(Eng::Injector& injector) {
    runner_ = injector.Resolve<Vorn::Core::FrameRoutineRunner>();
}

Eng::Task<> UnloadGameSceneCommand::Execute() {
    // The routine holds the only completion source (see SwitchSceneCommand).
    Eng::TaskCompletionSource<> done;
    Eng::Task<> unloaded = done.GetTask();
    runner_->StartRoutine(Unload(std::move(done)));
    co_await unloaded;
}

}  // namespace Halvren::Flow
