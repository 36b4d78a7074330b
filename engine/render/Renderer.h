// The engine's renderer: gathers the scenes into a frame and draws it with the GL device.
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderDevice.h"

#include <memory>

namespace Eng {

// Needs a current GL ES 3.0 context for its whole life (a window's or a headless one).
// Main thread only.
class Renderer {
public:
    // Throws GlError when the context cannot run the renderer's shaders.
    Renderer();
    ~Renderer();

    // Draws the open scenes into the bound framebuffer of width x height pixels.
    void Render(int width, int height);
    // The bound framebuffer's pixels, rows top to bottom.
    // NOTE: read before the window's swap; the back buffer is undefined after it.
    Bitmap Capture(int width, int height) const;

    FrameBuilder& builder() { return builder_; }
    RenderDevice& device() { return *device_; }
    const RenderFrame& lastFrame() const { return frame_; }

private:
    FrameBuilder builder_;
    std::unique_ptr<RenderDevice> device_;
    RenderFrame frame_;
};

}  // namespace Eng
