// Opening the window or the headless drawing for the game.
#include "app/GameDisplay.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Renderer.h"

namespace Mobrush::App {

GameDisplay::GameDisplay(Eng::Engine& engine, const GameOptions& options) : options_(options) {
    Eng::RenderSettings settings;
    // A headless picture is one frame: it always gets the full anti-aliasing.
    settings.msaaSamples = options.msaa.value_or(options.headless ? 4 : Eng::RenderSettings::kAutomatic);
    if (options.headless) {
        headless_ = std::make_unique<Eng::HeadlessPlatform>();
        headless_->SetRenderSettings(settings);
        // Made now rather than at the end, so a run that cannot take its picture says so
        // before it spends its frames.
        if (!options.screenshot.empty() && !headless_->EnsureGraphics()) {
            Eng::Log::Warning("<color=yellow>No GL for headless drawing: " + headless_->failureReason() +
                              "; the screenshot will fail</color>");
        }
        return;
    }
    Eng::WindowOptions window;
    if (!options.replay.empty()) {
        // The recording drives the input devices and the screen; the window only shows.
        window.feedsInput = false;
        window.resizable = false;
        window.width = Eng::Screen::Width();
        window.height = Eng::Screen::Height();
    } else if (options.screen) {
        window.width = options.screen->first;
        window.height = options.screen->second;
    }
    window_ = std::make_unique<Eng::DesktopPlatform>(engine, window);
    window_->renderer().SetSettings(settings);
    const auto frames = FramesToRun(options);
    if (!options.screenshot.empty() && (frames || !options.autoplay.empty())) {
        // The window's last frame, read before it is shown: the last of --frames, or the one
        // in which the scripted player asked the engine to quit.
        engine.AddHook(Eng::EnginePhase::EndOfFrame, 0, [this, &engine, last = frames, armed = false]() mutable {
            if (armed || !((last && Eng::Time::frameCount() == *last) || engine.quitRequested())) return;
            armed = true;
            window_->CaptureNextFrame([this](const Eng::Bitmap& frame) {
                try {
                    frame.SavePng(options_.screenshot);
                    captured_ = true;
                    Eng::Log::Info("Screenshot written to " + options_.screenshot);
                } catch (const std::exception& e) {
                    captureError_ = e.what();
                }
            });
        });
    }
}

GameDisplay::~GameDisplay() = default;

std::optional<std::int64_t> GameDisplay::FramesToRun(const GameOptions& options) {
    // A scripted run ends where its player stops it; its screenshot is that last frame.
    if (!options.frames && !options.screenshot.empty() && options.autoplay.empty()) return 1;
    return options.frames;
}

int GameDisplay::Finish() {
    if (options_.screenshot.empty()) return 0;
    if (!headless_) {
        if (captured_) return 0;
        if (!captureError_.empty()) {
            std::fprintf(stderr, "mobrush: cannot write the screenshot %s: %s\n", options_.screenshot.c_str(),
                         captureError_.c_str());
        } else {
            std::fprintf(stderr, "mobrush: the window drew no last frame for the screenshot %s\n",
                         options_.screenshot.c_str());
        }
        return 1;
    }
    try {
        headless_->SaveScreenshot(options_.screenshot);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobrush: cannot write the screenshot %s: %s\n", options_.screenshot.c_str(), e.what());
        return 1;
    }
}

}  // namespace Mobrush::App
