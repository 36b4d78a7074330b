// The game scene: the objects that live while the game runs.
#include "content/scenes/Scenes.h"

#include "engine/core/Scene.h"
#include "src/core/app/StartSceneLoader.h"
#include "src/core/scenes/GameSceneChecker.h"

namespace Mobrush::Content {

void BuildGameScene(Eng::Scene& scene) {
    // To add an object to the game scene: create it here as a root (or a child of one) and
    // add its components; the container injects them when the scene loads. Keep the checker
    // first: the scene announces itself one frame after it started.
    scene.CreateRoot("GameSceneChecker").AddComponent<Halvren::Flow::GameSceneChecker>();
    // Opened directly during development, the scene sends the game through the splash first.
    scene.CreateRoot("StartSceneLoader").AddComponent<Vorn::Core::StartSceneLoader>();
}

}  // namespace Mobrush::Content
