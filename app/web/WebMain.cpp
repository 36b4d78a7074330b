// Entry point of the web build: the game in the page's canvas, its data in the browser.
#include <emscripten.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SeededRun.h"
#include "app/web/PlayInspection.h"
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
#include "src/autoplay/AutoPlayer.h"
#include "src/autoplay/Strategies.h"
#include "src/startup/GameStartup.h"

namespace {

// Tells the page why the game could not start, so that it can say so.
EM_JS(void, mobrush_report_failure, (const char* reason), {
    if (Module["onGameFailed"]) Module["onGameFailed"](UTF8ToString(reason));
});

// Options of the page, given as URL parameters (the page turns "?name=value" into
// "--name value" and "?name" into "--name"): the desktop's options for a scripted, repeatable
// run. Anything else, or a value they refuse, is named in the log and left out.
struct WebOptions {
    // The scripted player's strategy; none: the visitor plays.
    std::optional<Halvren::Mobrush::Autoplay::Strategy> autoplay;
    // A repeatable run: every random source seeded, and the game's clock counting 1/60 s per
    // frame drawn, as a desktop simulation's, so that a frame shows the same whatever the
    // machine's speed. A scripted run without one plays in real time on a seed it draws and
    // logs.
    std::optional<std::uint32_t> seed;
    std::optional<int> autoplayLevels;  // the scripted player stops the game after that many
    std::vector<std::string> unknown;
};

template <class T>
std::optional<T> ParseNumber(const std::string& text, T least) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least) return std::nullopt;
    return value;
}

WebOptions ParseArguments(int argc, char** argv) {
    WebOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--";
        const std::string value = hasValue ? argv[i + 1] : "";
        bool taken = true;
        if (name == "--autoplay") taken = (options.autoplay = Halvren::Mobrush::Autoplay::ParseStrategy(value)).has_value();
        else if (name == "--seed") taken = (options.seed = ParseNumber<std::uint32_t>(value, 0)).has_value();
        else if (name == "--autoplay-levels") taken = (options.autoplayLevels = ParseNumber<int>(value, 1)).has_value();
        else taken = false;
        if (!taken) options.unknown.push_back(hasValue ? name + " " + value : name);
        if (hasValue) ++i;
    }
    return options;
}

// The game lives as long as the page: the browser calls its frames after main() returns.
struct WebGame {
    std::unique_ptr<Eng::Engine> engine;
    std::unique_ptr<Eng::WebPlatform> platform;
    std::unique_ptr<Halvren::Mobrush::Autoplay::AutoPlayer> player;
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
        const bool autoplay = options.autoplay.has_value();
        const bool seeded = options.seed.has_value() || autoplay;
        engineOptions.virtualClock = options.seed.has_value();
        gGame = new WebGame;
        gGame->engine = std::make_unique<Eng::Engine>(engineOptions);
        const std::uint32_t seed = options.seed ? *options.seed : std::random_device{}();
        if (seeded) Mobrush::App::SeedRun(*gGame->engine, seed);
        Eng::Browser::StartPersisting();
        gGame->platform = std::make_unique<Eng::WebPlatform>(*gGame->engine);
        // Web Audio plays the mix; it starts at the visitor's first touch, as browsers want.
        Eng::Audio::AudioSystem::Current().OpenDevice();
        Eng::Log::Info("mobrush " + std::string(MOBRUSH_VERSION) + " started in the browser");
        for (const std::string& unknown : options.unknown)
            Eng::Log::Warning("<color=yellow>Page option " + unknown + " is unknown or refused its value: ignored</color>");
        Mobrush::Content::RegisterScenes();
        Vorn::Core::StartGame(*gGame->engine);
        if (autoplay) {
            Halvren::Mobrush::Autoplay::AutoPlayOptions play;
            play.strategy = *options.autoplay;
            play.seed = seed;
            play.levels = options.autoplayLevels;
            gGame->player = std::make_unique<Halvren::Mobrush::Autoplay::AutoPlayer>(*gGame->engine, std::move(play));
            Eng::Log::Info("Scripted player " + std::string(Halvren::Mobrush::Autoplay::StrategyName(*options.autoplay)) +
                           " with seed " + std::to_string(seed));
        }
        gGame->platform->Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobrush: %s\n", e.what());
        mobrush_report_failure(e.what());
    }
}

}  // namespace

// The page's state as JSON, for automated checks of the page (and people at its console):
// the frame count, the screen, what the input devices hold, the texts shown and the level in
// play. Main thread.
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
        state["play"] = Mobrush::Web::InspectPlay();
    }
    text = state.dump();
    return text.c_str();
}

// Stops running the game's frames once it has run `frame` of them, so that the canvas keeps
// that frame for a picture of it; a negative frame runs on. Main thread.
extern "C" EMSCRIPTEN_KEEPALIVE void mobrush_hold_at_frame(double frame) {
    if (gGame != nullptr && gGame->platform != nullptr) gGame->platform->HoldAtFrame(static_cast<std::int64_t>(frame));
}

int main(int argc, char** argv) {
    const WebOptions options = ParseArguments(argc, argv);
    Eng::Browser::StartServices([options] { StartGame(options); });
    return 0;
}
