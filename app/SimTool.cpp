// The "mobrush sim" tool: plays levels many times with scripted players and reports how they
// went; "mobrush sim merge" joins the shards of one plan.
#include "app/SimTool.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>

#include "app/ToolStartup.h"
#include "app/session/BuildIdentity.h"
#include "app/session/SessionStart.h"
#include "app/sim/HtmlReport.h"
#include "app/sim/Progress.h"
#include "app/sim/Simulator.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/di/ProjectContext.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "src/levels/LevelBasedConfigs.h"

namespace Mobrush::App {

namespace {

namespace fs = std::filesystem;
using namespace Mobrush::Sim;

// Plans level runs, has them played and writes the results as JSON and, if asked, as an HTML page.
// Simulate checks the options, runs the game's start-up once in this process to learn the level
// ids and starting saves, then hands the plan to RunSimulation together with the command that
// starts one run. Merge skips all of that: it reads finished shard files, joins them and shares
// WriteOutputs with Simulate. A stop signal reaches the simulation through one atomic flag.
constexpr std::uintmax_t kMaxShardBytes = 256u << 20;

// Filled by the command line for both sim and merge, which share the json and report fields. An
// empty string means the option was not given, and jobs 0 means one job per core.
struct SimToolOptions {
    std::string levels;
    int runs = 10;
    std::string players = "idle,random,greedy,expert";
    std::uint32_t seed = 1;
    std::string config;
    int jobs = 0;
    std::string json;
    std::string report;
    std::string shard;
    double stallSeconds = 300.0;
    std::string workDir;
    bool keepRuns = false;
    std::vector<std::string> mergeInputs;
};

// Set by the signal handler, passed to RunSimulation and read again once that returns. It is never
// cleared, so one process can do one simulation.
std::atomic<bool> gStop{false};

extern "C" void OnStopSignal(int) { gStop.store(true); }

// Prints the message and hands back the exit code, so callers can write "return Fail(...)". The
// default 2 stands for bad input; failures after the input was accepted pass 1.
int Fail(const std::string& message, int code = 2) {
    std::fprintf(stderr, "mobrush sim: %s\n", message.c_str());
    return code;
}

// With no JSON path the document goes to standard output. That is why progress and messages in
// this file use stderr: the output can be piped as pure JSON.
void WriteOutputs(const SimJson& document, const std::string& json, const std::string& report) {
    const std::string text = SimDocumentText(document);
    if (json.empty()) {
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    } else {
        Eng::Files::SafeWrite(json, text);
    }
    if (!report.empty()) Eng::Files::SafeWrite(report, MakeHtmlReport(document));
}

// The level records as the game fills them, from the built-in texts and the document: the
// ids of the levels asked for (all levels of the order when none were) and, for each, the
// save that places the game there.
struct ResolvedLevels {
    LevelRange range;
    std::vector<PlannedLevel> levels;
    std::map<std::int32_t, std::string> saves;
};

// Runs the real start-up in a scratch data folder, then reads the level order from the container.
// It throws when the configuration never arrives, the order is empty or a level cannot be looked
// up. The engine is a local, so it is gone before the runs begin.
ResolvedLevels ResolveLevels(const fs::path& dataDir, std::optional<LevelRange> asked, std::uint32_t seed) {
    ToolStartupOptions startup;
    startup.dataDir = dataDir.string();
    Eng::Engine engine(ToolEngineOptions(startup));
    Eng::Random::InitState(seed);  // a random level order draws the same levels every time
    if (!RunStartupUntilConfigured(engine))
        throw std::runtime_error("the start-up did not fill the configuration; see the log above");
    const auto configs = Eng::ProjectContext::Get().Resolve<Halvren::LevelBased::LevelBasedConfigs>();
    const auto& order = configs->LevelsOrder();
    ResolvedLevels resolved;
    // Without a range the plan covers tutorial levels and main levels as one sequence from 1: with
    // 3 tutorial and 40 main levels it is 1 to 43.
    resolved.range = asked ? *asked
                           : LevelRange{1, static_cast<std::int32_t>(order.TutorialLevelsOrder.size() +
                                                                      order.MainLevelsOrder.size())};
    // An empty order gives the range 1 to 0, which would pass through the loop below as a plan
    // without levels.
    if (resolved.range.last < 1) throw std::runtime_error("the level order has no level");
    for (std::int32_t level = resolved.range.first; level <= resolved.range.last; ++level) {
        std::string id;
        // The lookup's own error is wrapped so that the message names the level that failed.
        try {
            id = order.GetLevelOrder(level).LevelId();
        } catch (const std::exception& error) {
            throw std::runtime_error("level " + std::to_string(level) + " has no place in the level order: " + error.what());
        }
        resolved.levels.push_back({level, id});
        resolved.saves.emplace(level, SaveAtLevel(level));
    }
    return resolved;
}

// Returns an existing folder. One named by the user must be new or empty, so a run's files never
// mix with older ones; otherwise a unique temporary folder is made. Removing it is left to the
// caller.
fs::path MakeWorkDir(const std::string& asked) {
    if (!asked.empty()) {
        std::error_code ec;
        if (fs::exists(asked, ec) && !fs::is_empty(asked, ec))
            throw std::runtime_error("the work folder " + asked + " is not empty");
        fs::create_directories(asked);
        return asked;
    }
    std::string pattern = (fs::temp_directory_path() / "mobrush-sim-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string itself, so the pattern holds the
    // real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a work folder: " + std::string(std::strerror(errno)));
    return pattern;
}

// Exit codes: 0 when every run gave a result, 1 when the simulation or a run failed, 2 for bad
// options or work folder, 130 when stopped by a signal.
int Simulate(const SimToolOptions& options) {
    PlanSpec spec;
    std::optional<LevelRange> asked;
    std::optional<Shard> shard;
    Session::RemoteCapture document;
    // Starts as the text of an empty document, so config.json is written and passed to the runs
    // even when no --config was given.
    std::string documentBytes = Sdk::RemoteConfigDocumentText({});
    // Options are parsed before anything is created on disk, so a typing mistake leaves no work
    // folder behind.
    try {
        if (!options.levels.empty()) asked = ParseLevelRange(options.levels);
        spec.strategies = ParseStrategies(options.players);
        if (options.runs < 1) throw PlanError("--runs must be at least 1");
        spec.runs = options.runs;
        spec.seed = options.seed;
        spec.stallSeconds = options.stallSeconds;
        if (!options.shard.empty()) shard = ParseShard(options.shard);
        if (!options.config.empty()) {
            document = Session::ReadConfigDocument(options.config);
            documentBytes = *Eng::Files::ReadAll(options.config);
            // The hash covers the file's raw bytes, the same bytes that are copied into
            // config.json for the runs.
            spec.configSha256 = Session::Sha256Hex(documentBytes);
        } else {
            document.kind = Session::RemoteCapture::Kind::Document;
            document.source = "no document: the built-in texts";
        }
    } catch (const std::exception& error) {
        return Fail(error.what());
    }

    fs::path workDir;
    try {
        workDir = MakeWorkDir(options.workDir);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    const fs::path configFile = workDir / "config.json";
    ResolvedLevels resolved;
    try {
        Eng::Files::SafeWrite(configFile, documentBytes);
        // The runs and this process read the same answer, and never a service of the machine.
        Session::ApplyRemote(document);
        // The planning data lives inside the work folder and is deleted before the runs start.
        // Failing to delete it is ignored, as it does not affect the results.
        resolved = ResolveLevels(workDir / "plan-data", asked, spec.seed);
        std::error_code ec;
        fs::remove_all(workDir / "plan-data", ec);
    } catch (const std::exception& error) {
        return Fail(error.what(), 1);
    }
    // The resolved range replaces the optional one here, before the spec is copied into the setup
    // and planned from.
    spec.levels = resolved.range;

    SimulationSetup setup;
    setup.spec = spec;
    setup.shard = shard;
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one job.
    setup.jobs = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    setup.workDir = workDir;
    setup.keepRuns = options.keepRuns;
    setup.levels = resolved.levels;
    setup.saves = resolved.saves;

    std::error_code ec;
    // Each run is a new process of this same executable, found through the Linux /proc link, so
    // the runs play with exactly the code that made the plan.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return Fail("cannot find the game's executable: " + ec.message(), 1);

    // The handlers are in place just while the runs go on. The old ones are saved here and put
    // back on both the normal and the error path.
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction oldInt {}, oldTerm {};
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);

    std::size_t total = 0;
    // Adds 1 for a run this process will do and 0 for one of another shard, so the progress total
    // fits the shard and not the whole plan.
    for (const PlannedRun& run : MakePlan(spec)) total += !shard || shard->Holds(run.index);
    const auto start = std::chrono::steady_clock::now();
    SimulationOutcome outcome;
    try {
        TerminalProgress progress(stderr, total);
        outcome = RunSimulation(setup, GameRunCommand(self.string(), configFile, spec.stallSeconds), &progress, &gStop);
    } catch (const std::exception& error) {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
        return Fail(error.what(), 1);
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Checked before the outputs, so a stopped simulation writes no partial results. 130 is the
    // shell's convention for SIGINT, 128 + 2, and is returned for SIGTERM too.
    if (gStop.load()) {
        std::fprintf(stderr, "mobrush sim: stopped; the runs so far are in %s\n", workDir.c_str());
        return 130;
    }
    // Written before failures are looked at: the JSON and report exist even when some runs failed
    // and the exit code is 1.
    try {
        WriteOutputs(outcome.document, options.json, options.report);
    } catch (const std::exception& error) {
        return Fail(error.what(), 1);
    }
    char wallText[32];
    std::fprintf(stderr, "mobrush sim: %zu runs in %s wall with %d jobs; %.0f game seconds played, %.0fx real time\n",
                 outcome.records.size(), FormatDuration(wall, wallText), setup.jobs, outcome.gameSeconds,
                 wall > 0 ? outcome.gameSeconds / wall : 0.0);
    // A record without a result is a failed run. Returning from here skips the clean-up below, so
    // the folders named in the messages are still there.
    if (outcome.failed > 0) {
        for (const RunRecord& record : outcome.records) {
            if (record.result) continue;
            std::fprintf(stderr, "mobrush sim: run %zu (level %d, %s, seed %u) failed: %s; its files are in %s\n",
                         record.run.index, record.run.level, record.run.strategy.c_str(), record.run.seed,
                         record.failure.c_str(), FolderOf(workDir, record.run).folder.c_str());
        }
        return 1;
    }
    // Only a temporary folder that nobody asked to keep is deleted; a folder named with --work-dir
    // stays.
    if (!options.keepRuns && options.workDir.empty()) {
        fs::remove_all(workDir, ec);
    } else {
        std::fprintf(stderr, "mobrush sim: the runs' files are in %s\n", workDir.c_str());
    }
    return 0;
}

// Each document is kept with its file name for MergeShards. The first bad file ends the merge with
// code 2, before anything is written.
int Merge(const SimToolOptions& options) {
    std::vector<std::pair<std::string, SimJson>> shards;
    for (const std::string& name : options.mergeInputs) {
        std::error_code ec;
        const auto size = fs::file_size(name, ec);
        if (ec) return Fail(name + ": cannot be read (" + ec.message() + ")");
        // The size is checked before reading, so a wrong file is not loaded into memory. The limit
        // is 268435456 bytes, and a file of exactly that size passes.
        if (size > kMaxShardBytes) return Fail(name + ": too large for a shard result");
        auto text = Eng::Files::ReadAll(name);
        if (!text) return Fail(name + ": cannot be read");
        try {
            shards.emplace_back(name, SimJson::parse(*text));
        } catch (const SimJson::exception&) {
            return Fail(name + ": not JSON");
        }
    }
    try {
        WriteOutputs(MergeShards(shards), options.json, options.report);
        return 0;
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

}  // namespace

// The options are bound to fields of a shared object, because parsing happens after this function
// has returned; the callbacks hold that object alive. exitCode is captured by reference and must
// outlive the parse.
void AddSimTool(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<SimToolOptions>();
    CLI::App* sim = app.add_subcommand(
        "sim", "Play levels many times with scripted players (headless, on the virtual clock) and report how they went");
    sim->add_option("--levels", options->levels, "Level numbers A..B (default: every level of the order)");
    sim->add_option("--runs", options->runs, "Runs per level and strategy (default 10)")->check(CLI::Range(1, 1000000));
    sim->add_option("--player", options->players,
                    "Strategies, comma-separated: idle, random, greedy, expert (default all four)");
    sim->add_option("--seed", options->seed, "The plan's seed; each run's seed is made from it (default 1)");
    sim->add_option("--config", options->config,
                    "A remote-config document ({\"entries\": {...}}) the runs apply as if fetched")
        ->check(CLI::ExistingFile);
    sim->add_option("--jobs", options->jobs, "Runs at once, each a process (default: the number of cores)")
        ->check(CLI::Range(1, 4096));
    sim->add_option("--json", options->json, "Write the results as JSON into FILE (default: standard output)");
    sim->add_option("--report", options->report, "Write an HTML report with charts into FILE");
    sim->add_option("--shard", options->shard, "Run only the K-th of N slices of the plan (K/N); join them with merge");
    sim->add_option("--stall-seconds", options->stallSeconds,
                    "Game seconds after which a run without an outcome is stopped as stalled (default 300)")
        ->check(CLI::Range(1.0, 86400.0));
    sim->add_option("--work-dir", options->workDir,
                    "Keep the runs' data folders in this new or empty folder (default: a temporary one)");
    sim->add_flag("--keep-runs", options->keepRuns, "Keep every run's data folder, report and log");

    CLI::App* merge = sim->add_subcommand("merge", "Join the shard results of one plan into the plan's results");
    merge->add_option("shards", options->mergeInputs, "The shards' JSON files")->required();
    // Required here, though sim can do without it: a merge always writes its JSON to a file.
    merge->add_option("--json", options->json, "Write the merged results into FILE")->required();
    merge->add_option("--report", options->report, "Write an HTML report with charts into FILE");
    merge->callback([options, &exitCode] { exitCode = Merge(*options); });

    // CLI11 also calls the parent's callback when a subcommand was given. Without the test, "sim
    // merge" would start a simulation as well and replace the merge's exit code.
    sim->callback([options, merge, &exitCode] {
        if (merge->parsed()) return;
        exitCode = Simulate(*options);
    });
}

}  // namespace Mobrush::App
