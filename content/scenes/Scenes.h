// The game's three scenes: "Splash" (opened first), "Loader" (open for the whole run) and
// "Game" (the level, its cameras and windows).
#pragma once

namespace Eng {
class Scene;
}

namespace Mobrush::Content {

// Registers the builders of the three scenes with the scene manager, and the templates they
// place (level areas, windows, the debug panel and its sections), process-wide. Call it once
// the engine runs (the areas are found in its resources).
void RegisterScenes();

void BuildSplashScene(Eng::Scene& scene);
void BuildLoaderScene(Eng::Scene& scene);
void BuildGameScene(Eng::Scene& scene);

}  // namespace Mobrush::Content
