// Runs the game: the engine and its frame loop.
#include <cstdio>
#include <exception>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Mobrush::App {

int RunGame(const GameOptions& options) {
    if (!options.headless) {
        std::fprintf(stderr,
                     "mobrush: this build has no window backend yet; run it with --headless\n");
        return 2;
    }
    try {
        Eng::EngineOptions engineOptions;
        engineOptions.dataDir = options.dataDir;
        // Headless runs with a frame count are simulations: the virtual clock makes them
        // repeatable and as fast as the machine allows.
        engineOptions.virtualClock = options.frames.has_value();
        Eng::Engine engine(engineOptions);
        Eng::Log::Info("mobrush " + std::string(MOBRUSH_VERSION) + " started headless");
        engine.Run(options.frames);
        Eng::Log::Info("mobrush stopped after " + std::to_string(Eng::Time::frameCount()) +
                       " frames");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mobrush: %s\n", e.what());
        return 1;
    }
}

}  // namespace Mobrush::App
