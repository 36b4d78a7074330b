// The scene switch routine.
#include "src/core/scenes/SwitchSceneCommand.h"

#include <vector>

#include "engine/async/FrameRoutine.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Engine.h"
#include "src/core/scenes/SceneNames.h"

namespace Halvren::Flow {

namespace {

constexpr double kLoadCheckSeconds = 0.1;

// Holds its state itself: it may outlive the command that started it.
Eng::FrameRoutine Switch(std::string scene, Eng::TaskCompletionSource<> done) {
    auto& scenes = Eng::Engine::Current().scenes();
    std::vector<std::string> leaving;
    for (std::size_t i = 0; i < scenes.sceneCount(); ++i) {
        const std::string& name = scenes.GetSceneAt(i).name();
        if (name != kLoaderScene && name != kSplashScene) leaving.push_back(name);
    }
    for (const auto& name : leaving) co_await scenes.UnloadSceneAsync(name);
    auto load = scenes.LoadSceneAsync(scene, Eng::LoadSceneMode::Additive);
    while (!load->isDone()) co_await Eng::Wait::Seconds{kLoadCheckSeconds};
    if (Eng::Scene* loaded = scenes.GetSceneByName(scene)) scenes.SetActiveScene(*loaded);
    done.TrySetResult();
}

}  // namespace

void SwitchSceneCommand::Inject(Eng::Injector& injector) {
    runner_ = injector.Resolve<Vorn::Core::FrameRoutineRunner>();
}

Eng::Task<> SwitchSceneCommand::Execute() {
    // The routine holds the only completion source: if it is stopped before the switch is
    // done, the task is abandoned and this command's frame is freed rather than kept waiting.
    Eng::TaskCompletionSource<> done;
    Eng::Task<> switched = done.GetTask();
    runner_->StartRoutine(Switch(Scene(), std::move(done)));
    if (BlockExecution()) co_await switched;
}

std::string SwitchToGameCommand::Scene() const { return kGameScene; }

std::string StartGameSceneLoadingCommand::Scene() const { return kGameScene; }

}  // namespace Halvren::Flow
