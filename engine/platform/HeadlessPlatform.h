// The headless platform: no window; pictures of the engine's frames drawn offscreen.
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/RenderSettings.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Eng {

class HeadlessContext;
class Renderer;

// Headless runs never need GL to run; only taking pictures does. The GL context (EGL
// surfaceless) is made on the first picture, at the screen's size; when it cannot be made
// the reason is kept and every picture fails with it. Main thread only.
class HeadlessPlatform {
public:
    // Makes the context; tests pass their own to stand for a machine without GL.
    using ContextFactory = std::function<std::unique_ptr<HeadlessContext>(int width, int height)>;
    explicit HeadlessPlatform(ContextFactory factory = {});
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // Tries to make the GL context now; false (with `failureReason()`) when there is none.
    bool EnsureGraphics();
    const std::string& failureReason() const { return failure_; }

    // Draws the open scenes as they are now at the screen's size and returns the picture.
    // Throws NoGraphicsError when there is no GL.
    Bitmap Capture();
    // Capture() written as a PNG file (through a temporary file and a rename).
    void SaveScreenshot(const std::filesystem::path& file);

    Renderer* renderer() { return renderer_.get(); }
    // Applied to the renderer now or when it is made.
    void SetRenderSettings(const RenderSettings& settings);

private:
    ContextFactory factory_;
    std::unique_ptr<HeadlessContext> context_;
    std::unique_ptr<Renderer> renderer_;
    std::string failure_;
    RenderSettings settings_;
    bool tried_ = false;
};

}  // namespace Eng
