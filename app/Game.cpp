// Runs the game: the engine and its frame loop.
#include <cstdio>
#include <exception>
#include <memory>

#include "app/AppOptions.h"
#include "app/GameDisplay.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignals.h"
#include "engine/platform/PlatformError.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "src/startup/GameStartup.h"

namespace Mobrush::App {

int RunGame(const GameOptions& options) {
    try {
        if (options.remoteConfigUrl) Sdk::RemoteConfig::SetUrlOverride(*options.remoteConfigUrl);
        Eng::EngineOptions engineOptions;
        engineOptions.dataDir = options.dataDir;
        const auto frames = GameDisplay::FramesToRun(options);
        // Headless runs with a frame count are simulations: the virtual clock makes them
        // repeatable and as fast as the machine allows.
        engineOptions.virtualClock = options.headless && frames.has_value();
        Eng::Engine engine(engineOptions);
        // The engine has said why; a game that cannot keep its progress must not seem to run.
        if (!engine.dataDirProblem().empty()) return 2;
        std::unique_ptr<GameDisplay> display;
        try {
            display = std::make_unique<GameDisplay>(engine, options);
        } catch (const Eng::NoDisplayError& e) {
            std::fprintf(stderr, "mobrush: %s\n", e.what());
            return 2;
        }
        Eng::Log::Info("mobrush " + std::string(MOBRUSH_VERSION) + " started" +
                       (options.headless ? " headless" : ""));
        Mobrush::Content::RegisterScenes();
        Vorn::Core::StartGame(engine);
        // Ctrl-C or a kill from the system ends the run through the engine's own shutdown.
        Eng::QuitSignals::Install();
        engine.Run(frames);
        Eng::Log::Info("mobrush stopped after " + std::to_string(Eng::Time::frameCount()) +
                       " frames");
        return display->Finish();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobrush: %s\n", e.what());
        return 1;
    }
}

}  // namespace Mobrush::App
