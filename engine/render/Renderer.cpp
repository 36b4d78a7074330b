// Building and drawing frames.
#include "engine/render/Renderer.h"

#include "engine/render/Framebuffer.h"

namespace Eng {

Renderer::Renderer() : device_(std::make_unique<RenderDevice>()) {}

Renderer::~Renderer() = default;

void Renderer::Render(int width, int height) {
    builder_.Build(frame_, width, height);
    device_->Render(frame_);
}

Bitmap Renderer::Capture(int width, int height) const { return ReadPixels(width, height); }

}  // namespace Eng
