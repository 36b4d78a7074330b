// Offscreen pictures for headless runs.
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace Eng {

// Drawing is set up lazily: the first picture makes the GL context and then the renderer that
// lives in it, and later pictures reuse both. That attempt happens once, so its outcome, good or
// bad, holds for the object's life. Render settings given earlier wait in a member until there is
// a renderer to take them. Each picture follows the current screen size, and teardown runs in the
// opposite order to setup.
HeadlessPlatform::HeadlessPlatform(ContextFactory factory) : factory_(std::move(factory)) {}

HeadlessPlatform::~HeadlessPlatform() {
    if (context_) {
        try {
            context_->MakeCurrent();
        } catch (const std::exception& e) {
            Log::Warning(std::string("<color=yellow>") + e.what() + "</color>");
        }
    }
    renderer_.reset();  // its GL objects go while the context still lives
    context_.reset();
}

bool HeadlessPlatform::EnsureGraphics() {
    if (renderer_) return true;
    if (tried_) return false;
    // Set before the attempt, so a failure is final: later calls return false at once and the
    // first reason stays in failure_.
    tried_ = true;
    try {
        context_ = factory_ ? factory_(Screen::Width(), Screen::Height())
                            : std::make_unique<HeadlessContext>(Screen::Width(), Screen::Height());
        renderer_ = std::make_unique<Renderer>();
        renderer_->SetSettings(settings_);
        Log::Info("Headless drawing " + std::to_string(Screen::Width()) + "x" +
                  std::to_string(Screen::Height()) + ", " + RenderDevice::DescribeContext());
        return true;
    } catch (const std::exception& e) {
        failure_ = e.what();
        renderer_.reset();
        context_.reset();
        return false;
    }
}

void HeadlessPlatform::SetRenderSettings(const RenderSettings& settings) {
    settings_ = settings;
    if (renderer_) renderer_->SetSettings(settings_);
}

Bitmap HeadlessPlatform::Capture() {
    if (!EnsureGraphics()) throw NoGraphicsError("Cannot draw headless: " + failure_);
    // Resize may replace the framebuffer, so binding comes after it. It returns early when the
    // size is unchanged, without making the context current, hence the separate MakeCurrent.
    context_->Resize(Screen::Width(), Screen::Height());
    context_->MakeCurrent();
    context_->BindFramebuffer();
    renderer_->Render(context_->width(), context_->height());
    Bitmap picture = renderer_->Capture(context_->width(), context_->height());
    context_->Present();
    return picture;
}

void HeadlessPlatform::SaveScreenshot(const std::filesystem::path& file) {
    Capture().SavePng(file);
    Log::Info("Screenshot written to " + file.string());
}

}  // namespace Eng
