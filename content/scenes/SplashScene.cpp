// The splash scene: only the hand-over to the loader scene.
#include "content/scenes/Scenes.h"

#include "engine/core/Scene.h"
#include "src/core/scenes/InitialSplash.h"

namespace Mobrush::Content {

void BuildSplashScene(Eng::Scene& scene) { scene.CreateRoot("InitialSplash").AddComponent<Halvren::Flow::InitialSplash>(); }

}  // namespace Mobrush::Content
