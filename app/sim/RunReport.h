// What one simulated run says about itself: the contract between a run and the simulator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace Mobrush::Sim {

// One run of the simulator is the scripted player's run of one level:
//   mobrush --headless --autoplay STRATEGY --seed S --autoplay-levels 1 --frames F
//           --data-dir D --config C --run-report R
// and its report is the scripted player's (src/autoplay/RunReport.h). The simulator makes a
// RunResult of it (ReadPlayerReport): the first level it lists, won or lost; stalled when the
// frame limit (the stall limit in game time) came before any level ended.
//
// A shard's document keeps each run as this record (RunReportText, ParseRunReport):
//   {"format": "mobrush-run-report", "version": 1,
//    "level": N, "level_id": "main_01",   the level played (none: it never started)
//    "outcome": "won" | "lost" | "stalled",
//    "duration": seconds,   game time from the level's start to its outcome
//    "frames": F,           frames the run took
//    "final_player": n, "final_bot": n,   the crowds' unit counts at the outcome
//    "gates_filled": n}     the level's gates that were given a choice
// Counts and gates are null where the run did not say them (a stalled run). "won" is the
// bot's crowd reaching zero, "lost" the player's.
inline constexpr const char* kRunReportFormat = "mobrush-run-report";
inline constexpr int kRunReportVersion = 1;

enum class RunOutcome { Won, Lost, Stalled };

const char* ToString(RunOutcome outcome);

struct RunResult {
    std::optional<std::int32_t> level;
    std::string levelId;
    RunOutcome outcome = RunOutcome::Stalled;
    double duration = 0.0;
    std::int64_t frames = 0;
    std::optional<std::int64_t> finalPlayer;
    std::optional<std::int64_t> finalBot;
    std::optional<std::int64_t> gatesFilled;

    bool operator==(const RunResult&) const = default;
};

class RunReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string RunReportText(const RunResult& result);
// Throws RunReportError saying what is wrong for anything but a report of this version.
RunResult ParseRunReport(const std::string& text);
// Written through a temporary file and a rename, so a reader never sees half a report.
void WriteRunReport(const std::filesystem::path& file, const RunResult& result);
// Throws RunReportError naming the file when it is missing or not a report.
RunResult ReadRunReport(const std::filesystem::path& file);

// A RunResult of the scripted player's report of a one-level run (see above). Throws
// RunReportError saying what is wrong for a text that is no such report, and for a run that
// stopped otherwise (the window closed, a signal) before its level ended.
RunResult ParsePlayerReport(const std::string& text);
// Throws RunReportError naming the file when it is missing or not a player's report.
RunResult ReadPlayerReport(const std::filesystem::path& file);

}  // namespace Mobrush::Sim
