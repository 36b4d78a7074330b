// Window, input and drawing joined to the frame loop.
#include "engine/platform/DesktopPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/InputHooks.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/InputFeeder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

namespace Eng {

class DesktopPlatform::ScreenTracker : public PlatformEventListener {
public:
    explicit ScreenTracker(DesktopWindow& window) : window_(window) {}
    void OnResize(int width, int height) override { Apply(width, height); }
    void Apply(int width, int height) {
        if (width <= 0 || height <= 0) return;  // minimised: keep the last size
        // A desktop window has no cut-outs: the safe area is the whole window, unless a
        // simulated device's insets say otherwise (Screen::Set keeps those in step).
        Screen::Set(width, height, window_.dpi());
        if (!Screen::SimulatedInsets().any())
            Screen::SetSafeArea({0, 0, static_cast<float>(width), static_cast<float>(height)});
    }

private:
    DesktopWindow& window_;
};

DesktopPlatform::DesktopPlatform(Engine& engine, const WindowOptions& options) : engine_(engine) {
    window_ = std::make_unique<DesktopWindow>(options);
    renderer_ = std::make_unique<Renderer>();
    Log::Info("Window " + std::to_string(window_->width()) + "x" + std::to_string(window_->height()) +
              ", " + RenderDevice::DescribeContext());
    screen_ = std::make_shared<ScreenTracker>(*window_);
    screen_->Apply(window_->width(), window_->height());
    feeder_ = std::make_shared<InputFeeder>(Input::Devices());
    window_->AddListener(screen_);
    if (options.feedsInput) window_->AddListener(feeder_);
    // Events are polled before the input update so what they fed counts in the same frame.
    pollHook_ = engine_.AddHook(EnginePhase::EarlyUpdate, Input::kInputUpdateOrder - 50, [this] {
        window_->PollEvents();
        if (window_->closeRequested()) engine_.Quit();
    });
    renderHook_ = engine_.AddHook(EnginePhase::Render, 0, [this] { Draw(); });
}

DesktopPlatform::~DesktopPlatform() {
    engine_.RemoveHook(pollHook_);
    engine_.RemoveHook(renderHook_);
    window_->MakeCurrent();
    renderer_.reset();  // its GL objects go while the context still lives
}

void DesktopPlatform::CaptureNextFrame(std::function<void(const Bitmap&)> receiver) {
    capture_ = std::move(receiver);
}

void DesktopPlatform::Draw() {
    const int w = window_->width(), h = window_->height();
    if (w <= 0 || h <= 0) return;  // minimised
    try {
        window_->MakeCurrent();
        window_->BindFramebuffer();
        renderer_->Render(w, h);
        if (capture_) {
            auto receiver = std::move(capture_);
            capture_ = nullptr;
            receiver(renderer_->Capture(w, h));
        }
        window_->Present();
        renderFailed_ = false;
    } catch (const std::exception& e) {
        // Once per run of failures: a broken frame would otherwise log sixty times a second.
        if (!renderFailed_) Log::Exception(e);
        renderFailed_ = true;
    }
}

}  // namespace Eng
