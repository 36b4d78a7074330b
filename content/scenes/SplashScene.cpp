// The splash scene: only the hand-over to the loader scene.
#include "content/scenes/Scenes.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "src/core/scenes/InitialSplash.h"

namespace Mobrush::Content {

void BuildSplashScene(Eng::Scene& scene) {
    scene.CreateRoot("InitialSplash").AddComponent<Halvren::Flow::InitialSplash>();
    // The first frame already shows the splash's colour, so the loader's panel does not
    // flash in after a black frame.
    auto& camera = scene.CreateRoot("Splash Camera").AddComponent<Eng::Camera>();
    camera.SetMain(true);
    camera.SetBackgroundColor({0.20f, 0.45f, 1.00f, 1.0f});
}

}  // namespace Mobrush::Content
