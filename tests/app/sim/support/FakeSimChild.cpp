// Stands in for `mobrush --headless --autoplay ...` in the simulator's tests. It takes the
// game's command line, reads the level from the save placed in its data folder, and reports
// an outcome made from its seed and strategy. Environment variables make one level fail:
//   FAKE_SIM_CRASH_LEVEL=L    aborts on level L
//   FAKE_SIM_GARBAGE_LEVEL=L  writes a report that is not one on level L
//   FAKE_SIM_STALL_LEVEL=L    stalls on level L (its --frames run out)
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "src/autoplay/RunReport.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "src/saves/SavePacker.h"

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--headless") continue;
        options[name] = argv[++i];
    }
    for (const char* needed : {"--autoplay", "--seed", "--data-dir", "--config", "--run-report", "--autoplay-levels", "--frames"}) {
        if (!options.count(needed)) {
            std::fprintf(stderr, "fake child: no %s\n", needed);
            return 2;
        }
    }
    if (const char* assets = std::getenv("MOBRUSH_ASSETS")) Eng::Resources::SetRoot(assets);
    auto save = Eng::Files::ReadAll(std::string(options["--data-dir"]) + "/save.dat");
    if (!save) {
        std::fprintf(stderr, "fake child: no save placed\n");
        return 3;
    }
    const int level = (*Vorn::Saves::SavePacker().Unpack(save))["LevelSave"]["Level"].get<int>();
    if (!Eng::Files::ReadAll(options["--config"])) {
        std::fprintf(stderr, "fake child: no configuration document\n");
        return 3;
    }
    auto isLevel = [level](const char* variable) {
        const char* value = std::getenv(variable);
        return value != nullptr && std::atoi(value) == level;
    };
    if (isLevel("FAKE_SIM_CRASH_LEVEL")) {
        std::fprintf(stderr, "fake child: crashing on level %d\n", level);
        std::abort();
    }
    if (isLevel("FAKE_SIM_GARBAGE_LEVEL")) {
        Eng::Files::SafeWrite(options["--run-report"], "{\"format\": \"something else\"}");
        return 0;
    }
    const unsigned long seed = std::stoul(options["--seed"]);
    const std::string strategy = options["--autoplay"];
    // The scripted player's own report, as the game writes it.
    Halvren::Mobrush::Autoplay::RunReport report;
    report.strategy = strategy;
    report.seed = static_cast<std::uint32_t>(seed);
    if (isLevel("FAKE_SIM_STALL_LEVEL")) {
        report.frames = std::stoll(options["--frames"]);
        report.stop = "frames";
    } else {
        Halvren::Mobrush::Autoplay::LevelRun run;
        run.number = level;
        run.id = "level_" + std::to_string(level);
        run.won = strategy != "idle" && (seed % 3 != 0 || strategy == "expert");
        run.duration = 20.0 + static_cast<double>(seed % 1000) / 8.0;  // whole milliseconds, as the report keeps them
        run.playerUnits = run.won ? static_cast<std::int32_t>(seed % 50 + 1) : 0;
        run.botUnits = run.won ? 0 : static_cast<std::int32_t>(seed % 40 + 1);
        run.gatesFilled = static_cast<std::int32_t>(seed % 6);
        report.levels.push_back(run);
        report.frames = static_cast<std::int64_t>(run.duration * 60.0) + 300;
        report.stop = "levels";
    }
    report.Write(options["--run-report"]);
    return 0;
}
