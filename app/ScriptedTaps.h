// Taps given on the command line, fed to the touch screen at given frames (scripted runs).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Mobrush::App {

// One tap: a screen pixel as a picture shows it (x from the left, y from the top) and the
// frame whose input update sees the finger go down; it is lifted in the next frame.
struct ScriptedTap {
    float x = 0.0f;
    float y = 0.0f;
    std::int64_t frame = 1;
};

// "X,Y@FRAME" (FRAME a positive whole number), or nullopt.
std::optional<ScriptedTap> ParseTap(const std::string& text);

// Feeds `taps` to the running input devices from `engine`'s platform-event phase, before the
// input update. Touch ids count from 100, one per tap, so they meet no real finger. Call after
// the input system is attached; the hook lives as long as the engine.
void ScheduleTaps(Eng::Engine& engine, std::vector<ScriptedTap> taps);

}  // namespace Mobrush::App
