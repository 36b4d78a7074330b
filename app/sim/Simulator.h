// Runs a simulation plan: each run in a fresh data folder, as a child process, in parallel.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/ProcessPool.h"
#include "app/sim/Progress.h"
#include "app/sim/SimResults.h"

namespace Mobrush::Sim {

// Where one run keeps its files: under the simulation's work folder, "run-<index>/".
struct RunFolder {
    std::filesystem::path folder;
    std::filesystem::path dataDir;  // the run's persistent data folder, save placed at its level
    std::filesystem::path report;   // where the run writes its run report
    std::filesystem::path log;      // the run's standard output and error
};

RunFolder FolderOf(const std::filesystem::path& workDir, const PlannedRun& run);

// The bytes of a save file ("save.dat") that starts the game at `level`: a save of the current
// serialization version holding only the level record, dated at a fixed instant so that a run
// repeats with its save. Needs the game's resources (the save's key material).
std::string SaveAtLevel(std::int32_t level);

// What starts one run; the production one starts the game itself (see GameRunCommand), tests
// give a stand-in of their own.
using RunCommandMaker = std::function<ChildCommand(const PlannedRun&, const RunFolder&)>;

// A run's steps of game time: the virtual clock's fixed frame.
inline constexpr double kRunFramesPerSecond = 60.0;
// The frames of `stallSeconds` of game time: a run's frame limit.
std::int64_t StallFrames(double stallSeconds);

// `mobrush --headless --autoplay STRATEGY --seed S --data-dir D --config C --run-report R
// --autoplay-levels 1 --frames StallFrames(T)`, with `program` the game's executable.
RunCommandMaker GameRunCommand(std::string program, std::filesystem::path configDocument, double stallSeconds);

struct SimulationSetup {
    PlanSpec spec;
    std::optional<Shard> shard;
    int jobs = 1;
    // Made when missing; each run's folder goes in it, and goes away with the run unless the
    // run failed or keepRuns is set.
    std::filesystem::path workDir;
    bool keepRuns = false;
    // The levels of the plan with their ids, in order.
    std::vector<PlannedLevel> levels;
    // The save file ("save.dat") placing the game at each level of the plan.
    std::map<std::int32_t, std::string> saves;
};

struct SimulationOutcome {
    SimJson document;
    std::vector<RunRecord> records;
    std::size_t failed = 0;
    // Game seconds the runs played (their frames), for the terminal's speed figure.
    double gameSeconds = 0.0;
    // Runs whose report named another level than planned (a save that did not place it).
    std::size_t misplaced = 0;
};

// Runs the setup's runs (all, or its shard's), at most `jobs` at once, and aggregates them.
// A run fails when it cannot be started, ends with a non-zero status or writes no usable
// report; its folder is kept and its record says why. `stop` (set by a signal) starts no
// further runs. Throws std::runtime_error when the work folder cannot be prepared.
SimulationOutcome RunSimulation(const SimulationSetup& setup, const RunCommandMaker& command,
                                ProgressSink* progress = nullptr, const std::atomic<bool>* stop = nullptr);

}  // namespace Mobrush::Sim
