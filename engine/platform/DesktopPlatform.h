// The desktop platform: a window that shows the engine's frames and feeds its input.
#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/render/Bitmap.h"

#include <functional>
#include <memory>

namespace Eng {

class Renderer;
class InputFeeder;

// Joins a window to an engine: polls the window's events before the input update (feeding
// the input system's mouse and keyboard), keeps the screen's size and dpi in line with the
// window, quits the engine when the window is closed, and draws every frame in the Render
// phase with vertical sync. The engine must outlive the platform.
class DesktopPlatform {
public:
    // Throws NoDisplayError when there is no window system, PlatformError or GlError when
    // the window or the renderer cannot be made.
    explicit DesktopPlatform(Engine& engine, const WindowOptions& options = {});
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    DesktopWindow& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }

    // Hands the next frame drawn to `receiver`, read before it is shown.
    void CaptureNextFrame(std::function<void(const Bitmap&)> receiver);

private:
    class ScreenTracker;
    void Draw();

    Engine& engine_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<InputFeeder> feeder_;
    std::shared_ptr<ScreenTracker> screen_;
    std::function<void(const Bitmap&)> capture_;
    HookHandle pollHook_;
    HookHandle renderHook_;
    bool renderFailed_ = false;
};

}  // namespace Eng
