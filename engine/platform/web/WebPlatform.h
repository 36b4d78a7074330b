// The web platform: the page's canvas shows the engine's frames (WebGL2) and feeds its input.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/input/Key.h"
#include "engine/render/Bitmap.h"

namespace Eng {

class Renderer;
class InputFeeder;

// Joins the page's canvas to an engine: a WebGL2 context through the same renderer as the
// desktop, the canvas's drawing size kept at its CSS size times the device pixel ratio (checked
// every frame, so page resizes, rotations and zoom all count), the screen's safe area from the
// page's CSS safe-area insets, touches into the touch-screen device (its ten slots, the
// primary touch as the pointer), and the mouse and keyboard of a desktop browser. The browser
// drives the frames: Run() hands the engine to its animation frames and returns at once.
// The engine must outlive the platform. Main thread only.
class WebPlatform {
public:
    // `canvas` is a CSS selector of the page's canvas. Throws PlatformError when the browser
    // gives no WebGL2 context, GlError when the renderer cannot run on it.
    explicit WebPlatform(Engine& engine, std::string canvas = "#canvas");
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    // Runs one engine frame per animation frame of the browser, at most the engine's target
    // frame rate, until the engine quits.
    void Run();

    Renderer& renderer() { return *renderer_; }
    // Hands the next frame drawn to `receiver`, read before the browser shows it.
    void CaptureNextFrame(std::function<void(const Bitmap&)> receiver);
    // Runs no engine frame once the frame count has reached `frame`, so the canvas keeps
    // showing that frame (a picture taken of a repeatable run); a negative frame runs on.
    void HoldAtFrame(std::int64_t frame) { holdAt_ = frame; }

    // The canvas's drawing size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    struct Events;  // the browser's event callbacks

private:
    void TrackSize();
    void Draw();
    static void OnAnimationFrame(void* self);

    Engine& engine_;
    std::string canvas_;
    int context_ = 0;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<InputFeeder> feeder_;
    std::function<void(const Bitmap&)> capture_;
    HookHandle sizeHook_;
    HookHandle renderHook_;
    int width_ = 0;
    int height_ = 0;
    double pixelRatio_ = 1.0;
    double cssWidth_ = 0.0;
    double cssHeight_ = 0.0;
    double lastFrame_ = 0.0;
    std::int64_t holdAt_ = -1;
    bool renderFailed_ = false;
};

// The input system's key for a DOM KeyboardEvent.code ("KeyA", "Digit1", "ArrowLeft"...), or
// Key::None.
Input::Key KeyFromDomCode(std::string_view code);

}  // namespace Eng
