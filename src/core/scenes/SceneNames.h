// The names of the game's three scenes, compared exactly.
#pragma once

namespace Halvren::Flow {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kLoaderScene = "Loader";
inline constexpr const char* kGameScene = "Game";

}  // namespace Halvren::Flow
