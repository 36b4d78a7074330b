// Sending a directly opened scene back to the first scene.
#include "src/core/app/StartSceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/core/app/AppRoot.h"

namespace Vorn::Core {

void StartSceneLoader::Awake() {
    if (AppRoot::Inited()) return;
    Eng::Log::Warning("AppRoot has not initialized yet, loading " + defaultSceneToLoad);
    Eng::Engine::Current().scenes().LoadSceneAsync(defaultSceneToLoad, Eng::LoadSceneMode::Single);
}

}  // namespace Vorn::Core
