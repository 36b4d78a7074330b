// The hand-over from the splash scene to the loader scene.
#include "src/core/scenes/InitialSplash.h"

#include "engine/async/FrameRoutine.h"
#include "engine/core/Engine.h"
#include "src/core/scenes/SceneNames.h"

namespace Halvren::Flow {

namespace {

// Holds nothing of the component: the last step unloads the scene the component lives in.
Eng::FrameRoutine HandOver() {
    co_await Eng::Wait::NextFrame{};
    co_await Eng::Engine::Current().scenes().LoadSceneAsync(kLoaderScene, Eng::LoadSceneMode::Additive);
    Eng::Engine::Current().scenes().UnloadSceneAsync(kSplashScene);
}

}  // namespace

void InitialSplash::Start() { Eng::StartRoutine(*this, HandOver()); }

}  // namespace Halvren::Flow
