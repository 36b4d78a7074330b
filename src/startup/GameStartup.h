// The game's start-up on an engine: the application container, scene injection, the first
// scene.
#pragma once

namespace Eng {
class Engine;
}

namespace Vorn::Core {

// The name of the scene the engine opens first.
inline constexpr const char* kFirstScene = "Splash";

// Begins a run on `engine`: the application-wide container is built by AppContext over the
// module roster when the first scene needs injection; every instantiated tree and loaded scene
// is injected from it; `firstScene` is asked to open alone (it opens in the next frame; another
// scene than the first one is what a developer opening a scene directly does). The scenes
// themselves must have been registered (the content's RegisterScenes). The input devices and
// the UI's pointer routing are attached to the engine's frame loop here.
void StartGame(Eng::Engine& engine, const char* firstScene = kFirstScene);

}  // namespace Vorn::Core
