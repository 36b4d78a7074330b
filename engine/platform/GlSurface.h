// Something the renderer can draw into: a window's back buffer or a headless framebuffer.
#pragma once

namespace Eng {

// Owns a GL ES 3.0 context. Main thread only.
class GlSurface {
public:
    virtual ~GlSurface() = default;
    // The drawing size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void MakeCurrent() = 0;
    // Binds the framebuffer that Present shows (0 for a window).
    virtual void BindFramebuffer() = 0;
    // Shows what was drawn (a window swaps; a headless target keeps it for reading).
    virtual void Present() = 0;
};

}  // namespace Eng
