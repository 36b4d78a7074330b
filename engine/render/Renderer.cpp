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
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (!multisampled_ || multisampled_->width() != width || multisampled_->height() != height ||
        multisampled_->samples() != samples) {
        multisampled_.reset();
        multisampled_ = std::make_unique<Framebuffer>(width, height, samples);
    }
    activeSamples_ = samples;
    multisampled_->Bind();
    device_->Render(frame_);
    Resolve(static_cast<GLuint>(target), width, height);
}

void Renderer::Resolve(GLuint target, int width, int height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled_->handle());
    if (resolveDirectly_) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() != GL_NO_ERROR) {
            resolveDirectly_ = false;
            Log::Info("Multisample resolve goes through an intermediate target on this surface");
        }
    }
    if (!resolveDirectly_) {
        if (!resolved_ || resolved_->width() != width || resolved_->height() != height)
            resolved_ = std::make_unique<Framebuffer>(width, height);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved_->handle());
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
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
