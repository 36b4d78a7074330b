// What shows the game: a desktop window, or nothing but an optional screenshot headless.
#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"

namespace Eng {
class DesktopPlatform;
class HeadlessPlatform;
}  // namespace Eng

namespace Mobrush::App {

// Open it after the engine and close it (let it go) before the engine.
class GameDisplay {
public:
    // The default mode opens the window; --headless opens no window and prepares drawing only
    // when a screenshot is asked for. Throws Eng::NoDisplayError when a window is asked for
    // and there is no display, Eng::PlatformError when the window cannot be made.
    GameDisplay(Eng::Engine& engine, const GameOptions& options);
    ~GameDisplay();

    // The frames to run: --frames, or one frame for a screenshot without it (unless the
    // scripted player decides when the run ends).
    static std::optional<std::int64_t> FramesToRun(const GameOptions& options);

    // After the run: writes the screenshot asked for (the window writes its last frame while
    // it runs). Returns the process exit code: 0, or 1 when the screenshot failed (the
    // message says why).
    int Finish();

private:
    GameOptions options_;
    std::unique_ptr<Eng::DesktopPlatform> window_;
    std::unique_ptr<Eng::HeadlessPlatform> headless_;
    bool captured_ = false;  // the window's screenshot was written
    std::string captureError_;  // why the window's screenshot could not be written
};

}  // namespace Mobrush::App
