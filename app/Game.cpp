// Runs the game: the engine and its frame loop.
#include <chrono>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

#include "app/AppOptions.h"
#include "app/GameAudio.h"
#include "app/GameDisplay.h"
#include "app/ScriptedTaps.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignals.h"
#include "engine/core/Random.h"
#include "engine/platform/PlatformError.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/startup/GameStartup.h"

namespace Mobrush::App {

std::optional<std::pair<int, int>> ParseScreenSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto whole = [](const std::string& part) -> std::optional<int> {
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        const int value = std::stoi(part);
        if (value < 16 || value > 8192) return std::nullopt;
        return value;
    };
    const auto width = whole(text.substr(0, x));
    const auto height = whole(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return std::pair{*width, *height};
}

namespace {

// The moment a seeded run's clock says it is, so that nothing the run stores (a save's time)
// depends on when it was run: 2024-01-01T00:00:00Z.
constexpr std::chrono::seconds kSeededRunEpoch{1704067200};

}  // namespace
std::optional<std::array<float, 4>> ParseSafeArea(const std::string& text, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    if (text == "notch") return std::array<float, 4>{0.0f, 0.035f, 0.0f, 0.065f};
    std::array<float, 4> px{};
    std::size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        const auto comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        px[static_cast<std::size_t>(i)] = static_cast<float>(std::stoi(part));
        if ((i < 3) != (comma != std::string::npos)) return std::nullopt;
        at = comma + 1;
    }
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (px[0] + px[2] >= w || px[1] + px[3] >= h) return std::nullopt;
    return std::array<float, 4>{px[0] / w, px[1] / h, px[2] / w, px[3] / h};
}

int RunGame(const GameOptions& options) {
    try {
        if (options.remoteConfigUrl) Sdk::RemoteConfig::SetUrlOverride(*options.remoteConfigUrl);
        Eng::EngineOptions engineOptions;
        engineOptions.dataDir = options.dataDir;
        const auto frames = GameDisplay::FramesToRun(options);
        const bool autoplay = !options.autoplay.empty();
        // Headless runs with a frame count, and scripted headless runs, are simulations: the
        // virtual clock makes them repeatable and as fast as the machine allows.
        engineOptions.virtualClock = options.headless && (frames.has_value() || autoplay);
        if (options.screen) {
            engineOptions.screenWidth = options.screen->first;
            engineOptions.screenHeight = options.screen->second;
        }
        Eng::Engine engine(engineOptions);
        // The engine has said why; a game that cannot keep its progress must not seem to run.
        if (!engine.dataDirProblem().empty()) return 2;
        // Every random draw of the game comes from the engine's source; a scripted run without
        // a seed draws one and reports it, so that it can be run again.
        const bool seeded = options.seed.has_value() || autoplay;
        const std::uint32_t seed = options.seed ? *options.seed : (autoplay ? std::random_device{}() : 0u);
        if (seeded) {
            Eng::Random::InitState(seed);
            if (auto* clock = engine.virtualClock()) clock->SetUtcNow(Eng::UtcTime(kSeededRunEpoch));
        }
        if (!options.safeArea.empty()) {
            // Pixels are read against the screen the run starts with; the insets then scale
            // with the screen.
            const int w = options.screen ? options.screen->first : (options.headless ? 1080 : 540);
            const int h = options.screen ? options.screen->second : (options.headless ? 1920 : 960);
            if (const auto insets = ParseSafeArea(options.safeArea, w, h))
                Eng::Screen::SimulateInsets({(*insets)[0], (*insets)[1], (*insets)[2], (*insets)[3]});
        }
        std::unique_ptr<GameDisplay> display;
        try {
            display = std::make_unique<GameDisplay>(engine, options);
        } catch (const Eng::NoDisplayError& e) {
            std::fprintf(stderr, "mobrush: %s\n", e.what());
            return 2;
        }
        Eng::Log::Info("mobrush " + std::string(MOBRUSH_VERSION) + " started" +
                       (options.headless ? " headless" : ""));
        GameAudio audio(options);
        Mobrush::Content::RegisterScenes();
        Vorn::Core::StartGame(engine);
        std::vector<ScriptedTap> taps;
        for (const std::string& text : options.taps)
            if (auto tap = ParseTap(text)) taps.push_back(*tap);
        ScheduleTaps(engine, std::move(taps));
        // Ctrl-C or a kill from the system ends the run through the engine's own shutdown.
        Eng::QuitSignals::Install();
        std::unique_ptr<Halvren::Mobrush::Autoplay::AutoPlayer> player;
        if (autoplay) {
            Halvren::Mobrush::Autoplay::AutoPlayOptions play;
            play.strategy = *Halvren::Mobrush::Autoplay::ParseStrategy(options.autoplay);
            play.seed = seed;
            play.runReport = options.runReport;
            play.levels = options.autoplayLevels;
            // Headless, a scripted run without an end of its own plays one level.
            if (!play.levels && options.headless && !options.frames) play.levels = 1;
            player = std::make_unique<Halvren::Mobrush::Autoplay::AutoPlayer>(engine, std::move(play));
        }
        engine.Run(frames);
        if (player && !player->Finished()) player->WriteReport(frames && Eng::Time::frameCount() >= *frames ? "frames" : "quit");
        player.reset();
        Eng::Log::Info("mobrush stopped after " + std::to_string(Eng::Time::frameCount()) +
                       " frames");
        const int audioExit = audio.Finish();
        const int displayExit = display->Finish();
        return displayExit != 0 ? displayExit : audioExit;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobrush: %s\n", e.what());
        return 1;
    }
}

}  // namespace Mobrush::App
