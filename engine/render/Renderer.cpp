// Building and drawing frames, multisampled when the settings ask for it.
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Framebuffer.h"

namespace Eng {

Renderer::Renderer() : device_(std::make_unique<RenderDevice>()) {
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    const std::string name = RenderDevice::DescribeContext();
    for (const char* software : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (name.find(software) != std::string::npos) softwareRasterizer_ = true;
    device_->SetSettings(settings_);
}

Renderer::~Renderer() = default;

void Renderer::SetSettings(const RenderSettings& settings) {
    settings_ = settings;
    device_->SetSettings(settings_);
}

void Renderer::Render(int width, int height) {
    builder_.Build(frame_, width, height);
    const int wanted = settings_.msaaSamples == RenderSettings::kAutomatic ? (softwareRasterizer_ ? 1 : 4)
                                                                          : settings_.msaaSamples;
    // A world drawn at a lower resolution is stretched over the output anyway, and the device
    // draws it into a plain target of its own: multisampling is for the full resolution only.
    const int samples = frame_.worldScale < 1.0f ? 1 : std::min(wanted, maxSamples_);
    if (samples <= 1 || width <= 0 || height <= 0) {
        multisampled_.reset();
        activeSamples_ = 1;
        device_->Render(frame_);
        return;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    const auto target = static_cast<GLuint>(bound);
    if (!multisampled_ || multisampled_->width() != width || multisampled_->height() != height ||
        multisampled_->samples() != samples || target != resolveTarget_) {
        // Asked only when the target or the size changes: in a browser every query is a round
        // trip to the GPU process. NOTE: before the new framebuffer is made, which binds itself.
        const GLenum format = ResolvableColorFormat();
        resolveTarget_ = target;
        resolveDirectly_ = format != 0;
        multisampled_.reset();
        multisampled_ = std::make_unique<Framebuffer>(width, height, samples, format != 0 ? format : GL_RGBA8);
        if (resolveDirectly_) resolved_.reset();
        glBindFramebuffer(GL_FRAMEBUFFER, target);
    }
    activeSamples_ = samples;
    multisampled_->Bind();
    device_->Render(frame_);
    Resolve(target, width, height);
}

GLenum Renderer::ResolvableColorFormat() {
    GLint sampleBuffers = 0, red = 0, green = 0, blue = 0, alpha = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    CheckGl("Renderer::ResolvableColorFormat");
    // A multisampled surface (a browser's antialiased canvas) takes no resolving blit at all.
    if (sampleBuffers > 0 || red != 8 || green != 8 || blue != 8) return 0;
    // An opaque surface (a canvas without alpha, many windows) is RGB8, and a resolve must
    // write into exactly the format it reads from.
    if (alpha == 0) return GL_RGB8;
    return alpha == 8 ? GL_RGBA8 : 0;
}

void Renderer::Resolve(GLuint target, int width, int height) {
    if (resolveDirectly_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_->handle());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Sizes alike do not prove formats alike (an sRGB surface has the bits of RGBA8).
        if (glGetError() != GL_NO_ERROR) {
            resolveDirectly_ = false;
            Log::Info("Multisample resolve goes through an intermediate target on this surface");
        }
    }
    if (!resolveDirectly_) {
        // NOTE: made before the read framebuffer is bound, as a new framebuffer binds itself.
        if (!resolved_ || resolved_->width() != width || resolved_->height() != height ||
            resolved_->colorFormat() != multisampled_->colorFormat())
            resolved_ = std::make_unique<Framebuffer>(width, height, 1, multisampled_->colorFormat());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_->handle());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_->handle());
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // A plain blit may convert formats and write into a multisampled surface.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_->handle());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The samples are not needed after the resolve; telling the driver spares tiled GPUs the
    // write-back of the whole multisampled frame.
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled_->handle());
    const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, attachments);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    CheckGl("Renderer::Resolve");
}

Bitmap Renderer::Capture(int width, int height) const { return ReadPixels(width, height); }

}  // namespace Eng
