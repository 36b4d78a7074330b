// An offscreen colour + depth target: the drawing surface of headless runs, and the
// multisampled target the renderer draws into before resolving.
#pragma once

#include "engine/render/Gl.h"
#include "engine/render/Bitmap.h"

namespace Eng {

// Needs a current GL context for its whole life.
class Framebuffer {
public:
    // With `samples` above 1 the buffers are multisampled (read them through a blit that
    // resolves, never with glReadPixels). `colorFormat` is a sized colour-renderable format
    // (GL_RGBA8, GL_RGB8): a resolve wants the format of the surface it writes into.
    // Throws GlError when the driver cannot make a complete framebuffer of that size, sample
    // count and format.
    Framebuffer(int width, int height, int samples = 1, GLenum colorFormat = GL_RGBA8);
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    void Bind() const;
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    GLenum colorFormat() const { return colorFormat_; }
    GLuint handle() const { return fbo_; }

private:
    int width_;
    int height_;
    int samples_;
    GLenum colorFormat_;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

// Reads the bound framebuffer's colour into a picture with rows top to bottom.
// NOTE: call it before a swap; after the swap a window's back buffer is undefined.
Bitmap ReadPixels(int width, int height);

}  // namespace Eng
