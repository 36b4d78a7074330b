// The level flow's window templates and the windows' dimming background.
#pragma once

namespace Mobrush::Content {

// The template path of the background spawned behind windows that ask for one.
inline constexpr const char* kWindowBackground = "UI/WindowBackground";

// Registers "UI/HomeWindow", "UI/GameWindow", "UI/LevelCompletedWindow",
// "UI/LevelFailedWindow", "UI/ReviveWindow" and the background. Laid out on the 1080 x 1920 reference canvas;
// the canvas scales them to the screen.
void RegisterLevelWindows();

}  // namespace Mobrush::Content
