// What every drawing benchmark stands on: an engine on the virtual clock with a screen of the
// picture's size, a headless GL context and a renderer, torn down with the context current so
// that the renderer can free its GL objects.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"

namespace Mobrush::Bench {

struct HeadlessDrawing {
    // Throws Eng::NoGraphicsError where the machine has no EGL display.
    HeadlessDrawing(const std::string& name, int width, int height) : width_(width), height_(height) {
        Eng::EngineOptions options;
        options.virtualClock = true;
        options.logToFile = false;
        options.dataDir = std::filesystem::temp_directory_path() / name;
        options.screenWidth = width;
        options.screenHeight = height;
        engine = std::make_unique<Eng::Engine>(options);
        context = std::make_unique<Eng::HeadlessContext>(width, height);
        renderer = std::make_unique<Eng::Renderer>();
    }
    ~HeadlessDrawing() {
        context->MakeCurrent();
        renderer.reset();
        context.reset();
        engine.reset();
    }
    HeadlessDrawing(const HeadlessDrawing&) = delete;
    HeadlessDrawing& operator=(const HeadlessDrawing&) = delete;

    // One picture, finished, so that its time includes the rasteriser.
    void DrawFrame() {
        context->BindFramebuffer();
        renderer->Render(width_, height_);
        glFinish();
    }

    std::unique_ptr<Eng::Engine> engine;
    std::unique_ptr<Eng::HeadlessContext> context;
    std::unique_ptr<Eng::Renderer> renderer;

private:
    int width_;
    int height_;
};

}  // namespace Mobrush::Bench
