// A GL ES 3.0 context without any window system: EGL on Mesa's surfaceless platform, drawing
// into an offscreen framebuffer.
#pragma once

#include "engine/platform/GlSurface.h"

#include <memory>
#include <string>

namespace Eng {

class Framebuffer;

// Needs no X server or display: Mesa renders on the CPU (llvmpipe) when there is no GPU.
class HeadlessContext : public GlSurface {
public:
    // Throws NoGraphicsError, saying what failed, when no EGL display or ES 3.0 context can
    // be made.
    HeadlessContext(int width, int height);
    ~HeadlessContext() override;
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void MakeCurrent() override;
    void BindFramebuffer() override;
    void Present() override;
    // A new drawing size; what was drawn is lost.
    void Resize(int width, int height);

private:
    struct Egl;
    std::unique_ptr<Egl> egl_;
    std::unique_ptr<Framebuffer> target_;
    int width_;
    int height_;
};

}  // namespace Eng
