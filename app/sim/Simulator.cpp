// Running a simulation plan.
#include "app/sim/Simulator.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/core/Files.h"
#include "src/saves/SaveDocument.h"
#include "src/saves/SaveModelConverter.h"
#include "src/saves/SavePacker.h"
#include "src/saves/Serialization.h"

namespace Mobrush::Sim {

namespace fs = std::filesystem;

namespace {

// The last lines of a run's log, for the record of a run that failed.
std::string LogTail(const fs::path& log) {
    // A log that cannot be read, or is empty, gives an empty tail, and RunSimulation then leaves
    // the record at the bare exit status.
    auto text = Eng::Files::ReadAll(log);
    if (!text || text->empty()) return {};
    constexpr std::size_t kTail = 400;
    // Only the last 400 bytes count, so a very long line loses its beginning.
    std::string tail = text->size() > kTail ? text->substr(text->size() - kTail) : *text;
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    // The last two lines: a failure is often said on the one before the last.
    auto cut = tail.rfind('\n');
    // The first search found the break before the last line, and this one starts just left of it
    // to find the break before that. With "a\nb\nc" cut goes from 3 to 1 and "b\nc" is kept; with
    // only two lines nothing is found and the whole tail stays.
    if (cut != std::string::npos && cut > 0) cut = tail.rfind('\n', cut - 1);
    if (cut != std::string::npos) tail = tail.substr(cut + 1);
    // The remaining break becomes a space, so the failure text stays on one line.
    for (char& c : tail)
        if (c == '\n' || c == '\r') c = ' ';
    return tail;
}

// 2024-01-01T00:00:00Z.
constexpr std::int64_t kPlacedSaveMillis = 1704067200000;

}  // namespace

// The level is the only thing that varies between two of these documents; the date is a constant,
// not the current time.
std::string SaveAtLevel(std::int32_t level) {
    Vorn::Saves::SaveDocument document = Vorn::Saves::SaveDocument::object();
    document[Vorn::Saves::SaveModelConverter::HeaderKey] = {
        {"saveDate", Vorn::Saves::SaveDateTime::FromUnixMillisecondsToDocument(kPlacedSaveMillis)},
        {"serializationVersion", Vorn::Saves::Serialization::CurrentVersion()}};
    document["LevelSave"] = {{"Level", level}};
    return Vorn::Saves::SavePacker().Pack(document);
}

// Only works out paths and creates nothing. The name comes from the run's index in the plan, not
// its position in a shard: index 12 is "run-12" even when it is the first run the shard holds.
RunFolder FolderOf(const fs::path& workDir, const PlannedRun& run) {
    RunFolder folder;
    folder.folder = workDir / ("run-" + std::to_string(run.index));
    folder.dataDir = folder.folder / "data";
    folder.report = folder.folder / "report.json";
    folder.log = folder.folder / "run.log";
    return folder;
}

// Rounds up, so a fraction of a frame still counts as one: 0.99 s is 59.4 frames and gives 60.
std::int64_t StallFrames(double stallSeconds) {
    return static_cast<std::int64_t>(std::ceil(stallSeconds * kRunFramesPerSecond));
}

RunCommandMaker GameRunCommand(std::string program, fs::path configDocument, double stallSeconds) {
    // The maker owns its copies of the program and the path, so it can be called after the
    // arguments it was made from are gone.
    return [program = std::move(program), configDocument = std::move(configDocument), stallSeconds](
               const PlannedRun& run, const RunFolder& folder) {
        ChildCommand command;
        command.arguments = {program,
                             "--headless",
                             "--autoplay",
                             run.strategy,
                             "--seed",
                             std::to_string(run.seed),
                             "--data-dir",
                             folder.dataDir.string(),
                             "--config",
                             configDocument.string(),
                             "--run-report",
                             folder.report.string(),
                             "--autoplay-levels",
                             "1",
                             "--frames",
                             std::to_string(StallFrames(stallSeconds))};
        command.log = folder.log;
        return command;
    };
}

SimulationOutcome RunSimulation(const SimulationSetup& setup, const RunCommandMaker& command, ProgressSink* progress,
                                const std::atomic<bool>* stop) {
    // The whole plan is made first and then filtered, so a shard's runs are exactly those the full
    // plan has. From here on runs, commands, folders and ended share one index, which is what the
    // callback receives.
    std::vector<PlannedRun> runs;
    for (PlannedRun& run : MakePlan(setup.spec))
        if (!setup.shard || setup.shard->Holds(run.index)) runs.push_back(std::move(run));

    fs::create_directories(setup.workDir);
    std::vector<ChildCommand> commands;
    std::vector<RunFolder> folders;
    commands.reserve(runs.size());
    for (const PlannedRun& run : runs) {
        RunFolder folder = FolderOf(setup.workDir, run);
        auto save = setup.saves.find(run.level);
        // Thrown while folders are still being prepared, so no child has started yet.
        if (save == setup.saves.end())
            throw std::runtime_error("no save placing the game at level " + std::to_string(run.level));
        // A fresh data folder: nothing of an earlier run, only the save at the run's level.
        std::error_code ec;
        fs::remove_all(folder.folder, ec);
        // Throws a filesystem_error, which is a std::runtime_error, when the folder cannot be
        // made.
        fs::create_directories(folder.dataDir);
        Eng::Files::SafeWrite(folder.dataDir / "save.dat", save->second);
        // Must come before the folder is moved into the list, because the command is built from
        // its paths.
        commands.push_back(command(run, folder));
        folders.push_back(std::move(folder));
    }

    SimulationOutcome outcome;
    // Children may end in any order, so each record goes to its run's own slot. A slot still empty
    // afterwards marks a run that never ended.
    std::vector<std::optional<RunRecord>> ended(runs.size());
    std::size_t done = 0;
    // The callback changes the counters and slots without a lock, so it relies on being called for
    // one run at a time.
    RunChildren(
        commands, setup.jobs,
        [&](std::size_t i, const ChildEnd& end) {
            RunRecord record;
            record.run = runs[i];
            if (!end.startFailure.empty()) {
                record.failure = end.startFailure;
            } else if (end.status != 0) {
                record.failure = "exit status " + std::to_string(end.status);
                if (std::string tail = LogTail(folders[i].log); !tail.empty()) record.failure += ": " + tail;
            } else {
                // The report is read only after exit status 0, and an unusable one fails this run
                // alone instead of ending the simulation.
                try {
                    record.result = ReadPlayerReport(folders[i].report);
                } catch (const RunReportError& error) {
                    record.failure = error.what();
                }
            }
            // A report that names no level is accepted as it is. A wrong level discards the
            // result, so the run counts both as misplaced and, further down, as failed.
            if (record.result && record.result->level && *record.result->level != record.run.level) {
                ++outcome.misplaced;
                record.failure = "played level " + std::to_string(*record.result->level) + " instead of " +
                                 std::to_string(record.run.level);
                record.result.reset();
            }
            if (record.result) {
                // Frames turned back into game time: 5400 frames are 90 seconds. Failed runs add
                // nothing.
                outcome.gameSeconds += static_cast<double>(record.result->frames) / kRunFramesPerSecond;
                if (!setup.keepRuns) {
                    std::error_code ec;
                    fs::remove_all(folders[i].folder, ec);
                }
            } else {
                ++outcome.failed;
            }
            ended[i] = std::move(record);
            ++done;
            if (progress) progress->Advanced(done, outcome.failed);
        },
        stop);
    if (progress) progress->Finished();

    // Walking the slots by index restores plan order whatever order the children ended in, which
    // the document's repeatable bytes depend on.
    for (std::size_t i = 0; i < ended.size(); ++i) {
        if (ended[i]) {
            outcome.records.push_back(std::move(*ended[i]));
        } else {
            // A stopped simulation still yields one record per run. These are added to the failed
            // count only now, so the progress display never saw them.
            RunRecord record;
            record.run = runs[i];
            record.failure = "not run: the simulation was stopped";
            ++outcome.failed;
            outcome.records.push_back(std::move(record));
        }
    }
    outcome.document = MakeSimDocument(setup.spec, setup.levels, outcome.records, setup.shard);
    return outcome;
}

}  // namespace Mobrush::Sim
