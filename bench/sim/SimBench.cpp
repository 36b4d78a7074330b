// Benchmark of one simulated level as the simulator runs it: the real start-up, the save
// placed at the level, the scripted player (greedy) tapping through the UI, the level played
// on the virtual clock until the player has answered its end or the stall limit, headless and
// without drawing, on one thread of the main loop. Baseline: real time, that is one second of game time per second of wall time; the
// last line prints "ratio game time / wall time at level N: R" (the simulator needs 100).
//
// Usage: mobrush_bench_sim [--level N] [--stall-seconds T] [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/sim/Simulator.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/startup/GameStartup.h"

namespace {

namespace fs = std::filesystem;

int gLevel = 2;
double gStallSeconds = 120.0;
double gGameSeconds = 0.0;
double gWallSeconds = 0.0;

void SimulateLevel(benchmark::State& state) {
    Eng::Log::SetSinks({});
    for (auto _ : state) {
        state.PauseTiming();
        std::string folder = (fs::temp_directory_path() / "mobrush-bench-sim-XXXXXX").string();
        if (::mkdtemp(folder.data()) == nullptr) {
            state.SkipWithError("no temporary folder");
            return;
        }
        {
            Eng::EngineOptions options;
            options.dataDir = folder;
            options.virtualClock = true;
            options.logToFile = false;
            Eng::Engine engine(options);
            Eng::Files::SafeWrite(fs::path(folder) / "save.dat", Mobrush::Sim::SaveAtLevel(gLevel));
            Eng::Random::InitState(7);
            Mobrush::Content::RegisterScenes();
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            Vorn::Core::StartGame(engine);
            Halvren::Mobrush::Autoplay::AutoPlayOptions play;
            play.strategy = Halvren::Mobrush::Autoplay::Strategy::Greedy;
            play.seed = 7;
            play.levels = 1;
            Halvren::Mobrush::Autoplay::AutoPlayer player(engine, play);
            engine.Run(Mobrush::Sim::StallFrames(gStallSeconds));
            gWallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            gGameSeconds += engine.clock().Now();
            state.PauseTiming();
            const auto& levels = player.Report().levels;
            if (levels.empty() && player.Finished()) state.SkipWithError("the run ended without a level");
            state.counters["game_s"] = engine.clock().Now();
            state.counters["level_won"] = !levels.empty() && levels.front().won;
            state.counters["stalled"] = levels.empty();
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--level") && i + 1 < argc) {
            gLevel = std::atoi(argv[i + 1]);
            for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            --i;
        } else if (!std::strcmp(argv[i], "--stall-seconds") && i + 1 < argc) {
            gStallSeconds = std::atof(argv[i + 1]);
            for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
            argc -= 2;
            --i;
        }
    }
    benchmark::RegisterBenchmark("SimulateLevel", SimulateLevel)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("ratio game time / wall time at level %d: %.1f\n", gLevel,
                gWallSeconds > 0 ? gGameSeconds / gWallSeconds : 0.0);
    return 0;
}
