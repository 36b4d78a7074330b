// What one simulated run says about itself: the contract between a run and the simulator.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace Mobrush::Sim {

// A run of the game (`mobrush --headless ... --run-report FILE --stall-seconds T`) writes one
// report when its level ends or when it stalls, then exits:
//   {"format": "mobrush-run-report", "version": 1,
//    "level": N, "level_id": "main_01",   the level played (none: it never started)
//    "outcome": "won" | "lost" | "stalled",
//    "duration": seconds,   game time from the level's start to its outcome (or to the stall)
//    "frames": F,           frames the run took
//    "final_player": n, "final_bot": n,   the crowds' unit counts at the outcome
//    "gates_filled": n}     the level's gates that were given a choice
// Counts are null where the game has no unit count store bound, and the gates filled where it
// has no gate provider (a level loop without the gameplay). "won" is the bot's crowd reaching
// zero, "lost" the player's.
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

}  // namespace Mobrush::Sim
