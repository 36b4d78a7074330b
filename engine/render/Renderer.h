// The engine's renderer: gathers the scenes into a frame and draws it with the GL device.
#pragma once

#include "engine/render/Bitmap.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"

#include <memory>

namespace Eng {

class Framebuffer;

// Needs a current GL ES 3.0 context for its whole life (a window's or a headless one).
// Main thread only.
class Renderer {
public:
    // Throws GlError when the context cannot run the renderer's shaders.
    Renderer();
    ~Renderer();

    // Draws the open scenes into the bound framebuffer of width x height pixels. With
    // multisampling the frame is drawn into a multisampled target of the same size and resolved
    // into the bound framebuffer, which is bound again when this returns.
    void Render(int width, int height);
    // The bound framebuffer's pixels, rows top to bottom (after Render: the resolved frame).
    // NOTE: read before the window's swap; the back buffer is undefined after it.
    Bitmap Capture(int width, int height) const;

    const RenderSettings& settings() const { return settings_; }
    void SetSettings(const RenderSettings& settings);
    // The samples per pixel the last frame was drawn with (1: no multisampling), after the
    // device's limit and the automatic choice.
    int activeSamples() const { return activeSamples_; }
    // Whether the context rasterises on the CPU (what RenderSettings::kAutomatic looks at).
    bool softwareRasterizer() const { return softwareRasterizer_; }

    FrameBuilder& builder() { return builder_; }
    RenderDevice& device() { return *device_; }
    const RenderFrame& lastFrame() const { return frame_; }

private:
    void Resolve(GLuint target, int width, int height);
    // The colour format of the bound framebuffer when a multisampled target of that format can
    // be resolved straight into it; 0 when the resolve must go through a plain target.
    static GLenum ResolvableColorFormat();

    FrameBuilder builder_;
    std::unique_ptr<RenderDevice> device_;
    RenderFrame frame_;
    RenderSettings settings_;
    std::unique_ptr<Framebuffer> multisampled_;
    // A multisample resolve may only write into a surface of the same colour format that is not
    // multisampled itself (OpenGL ES 3.0, and WebGL2 checks it); the multisampled target takes
    // the format of the surface it resolves into, and where no format of ours matches, the
    // resolve goes through a plain target of the same format, whose copy may convert.
    std::unique_ptr<Framebuffer> resolved_;
    GLuint resolveTarget_ = 0;  // the framebuffer the multisampled target was made for
    bool resolveDirectly_ = true;
    int maxSamples_ = 0;
    bool softwareRasterizer_ = false;  // the context draws on the CPU
    int activeSamples_ = 1;
};

}  // namespace Eng
