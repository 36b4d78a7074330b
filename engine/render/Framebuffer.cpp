// Offscreen framebuffer and pixel read-back.
#include "engine/render/Framebuffer.h"

namespace Eng {

// Builds a GL framebuffer backed by two renderbuffers, one for colour and one for depth with
// stencil, and copies rendered pixels back into a Bitmap. The constructor allocates, attaches and
// checks everything, and leaves the new framebuffer bound; the destructor frees the three GL
// objects. ReadPixels takes no target and reads whatever is bound, so Bind the wanted one first.
Framebuffer::Framebuffer(int width, int height, int samples, GLenum colorFormat)
    : width_(width), height_(height), samples_(samples > 1 ? samples : 1), colorFormat_(colorFormat) {
    // Checked before any GL object exists, so this throw has nothing to release.
    if (width <= 0 || height <= 0) throw GlError("Framebuffer size must be positive");
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    if (samples_ > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, colorFormat_, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, colorFormat_, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth takes the same sample count as colour; attachments with differing counts would make
    // the framebuffer incomplete.
    if (samples_ > 1) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
    else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run when a constructor throws, so the three objects are released
        // here.
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &color_);
        glDeleteRenderbuffers(1, &depth_);
        throw GlError("Framebuffer of " + std::to_string(width) + "x" + std::to_string(height) + " with " +
                      std::to_string(samples_) + " samples is incomplete (status " + std::to_string(status) + ")");
    }
    CheckGl("Framebuffer");
}

Framebuffer::~Framebuffer() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

void Framebuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

Bitmap ReadPixels(int width, int height) {
    Bitmap image(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels().data());
    CheckGl("glReadPixels");
    // GL returns the bottom row first, while the picture wants the top row first.
    image.FlipRows();
    return image;
}

}  // namespace Eng
