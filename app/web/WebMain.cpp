// Entry point of the web build: the game in the page's canvas, its data in the browser.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/browser/BrowserServices.h"
#include "engine/browser/BrowserStorage.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/web/WebPlatform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "src/startup/GameStartup.h"

namespace {

// Tells the page why the game could not start, so that it can say so.
EM_JS(void, mobrush_report_failure, (const char* reason), {
    if (Module["onGameFailed"]) Module["onGameFailed"](UTF8ToString(reason));
});

// Options of the page, given as URL parameters (the page turns "?name=value" into
// "--name value" and "?name" into "--name").
struct WebOptions {
    std::vector<std::string> unknown;
};

WebOptions ParseArguments(int argc, char** argv) {
    WebOptions options;
    for (int i = 1; i < argc; ++i) options.unknown.emplace_back(argv[i]);
    return options;
}

// The game lives as long as the page: the browser calls its frames after main() returns.
struct WebGame {
    std::unique_ptr<Eng::Engine> engine;
    std::unique_ptr<Eng::WebPlatform> platform;
};
WebGame* gGame = nullptr;

// Everything after the service worker holds the program's memory.
void StartGame(const WebOptions& options) {
    try {
        Eng::EngineOptions engineOptions;
        engineOptions.dataDir = Eng::Browser::PersistentFolder();
        engineOptions.assetsDir = "/assets";
        // The browser's console has the log; a file in IndexedDB would only grow.
        engineOptions.logToFile = false;
        gGame = new WebGame;
        gGame->engine = std::make_unique<Eng::Engine>(engineOptions);
        Eng::Browser::StartPersisting();
        gGame->platform = std::make_unique<Eng::WebPlatform>(*gGame->engine);
        // Web Audio plays the mix; it starts at the visitor's first touch, as browsers want.
        Eng::Audio::AudioSystem::Current().OpenDevice();
        Eng::Log::Info("mobrush " + std::string(MOBRUSH_VERSION) + " started in the browser");
        for (const std::string& unknown : options.unknown)
            Eng::Log::Warning("<color=yellow>Unknown page option " + unknown + " ignored</color>");
        Mobrush::Content::RegisterScenes();
        Vorn::Core::StartGame(*gGame->engine);
        gGame->platform->Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobrush: %s\n", e.what());
        mobrush_report_failure(e.what());
    }
}

}  // namespace

// The page's state as JSON, for automated checks of the page (and people at its console):
// the frame count, the screen, what the input devices hold and the texts shown. Main thread.
extern "C" EMSCRIPTEN_KEEPALIVE const char* mobrush_inspect() {
    static std::string text;
    nlohmann::json state = {{"started", gGame != nullptr && gGame->platform != nullptr}};
    if (gGame != nullptr && gGame->engine != nullptr) {
        state["frame"] = Eng::Time::frameCount();
        state["screen"] = {{"width", Eng::Screen::Width()}, {"height", Eng::Screen::Height()}, {"dpi", Eng::Screen::Dpi()}};
        // Samples per pixel of the last frame drawn: the canvas's own antialiasing is off, the
        // renderer multisamples.
        if (gGame->platform) state["screen"]["samples"] = gGame->platform->renderer().activeSamples();
        const auto& touchscreen = Eng::Input::Devices().touchscreen();
        nlohmann::json touches = nlohmann::json::array();
        for (const auto& touch : touchscreen.touches()) {
            touches.push_back({{"id", touch.touchId}, {"inProgress", touch.inProgress},
                               {"phase", static_cast<int>(touch.phase)},
                               {"position", {touch.position.x, touch.position.y}},
                               {"start", {touch.startPosition.x, touch.startPosition.y}}});
        }
        state["touchscreen"] = {{"primary", touchscreen.primaryTouchIndex()}, {"active", touchscreen.activeTouchCount()},
                                {"pressed", touchscreen.press().isPressed()},
                                {"position", {touchscreen.position().x, touchscreen.position().y}}, {"touches", touches}};
        const auto& mouse = Eng::Input::Devices().mouse();
        // The texts of active, enabled text components in every open scene.
        nlohmann::json texts = nlohmann::json::array();
        auto& scenes = gGame->engine->scenes();
        auto collect = [&](const Eng::Scene& scene) {
            for (const Eng::Text* text : scene.FindComponents<Eng::Text>())
                if (text->isActiveAndEnabled() && !text->text().empty()) texts.push_back(text->text());
        };
        for (std::size_t i = 0; i < scenes.sceneCount(); ++i) collect(scenes.GetSceneAt(i));
        collect(scenes.dontDestroyOnLoadScene());
        state["texts"] = std::move(texts);
        state["mouse"] = {{"position", {mouse.position().x, mouse.position().y}}, {"left", mouse.leftButton().isPressed()},
                          {"right", mouse.rightButton().isPressed()}};
    }
    text = state.dump();
    return text.c_str();
}

int main(int argc, char** argv) {
    const WebOptions options = ParseArguments(argc, argv);
    Eng::Browser::StartServices([options] { StartGame(options); });
    return 0;
}
