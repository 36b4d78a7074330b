// The run report: what a shard keeps of a run reads back, what the scripted player reports of
// its run becomes the run's result, and nothing else is read.
#include <gtest/gtest.h>

#include "app/sim/RunReport.h"
#include "src/autoplay/RunReport.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Sim {
namespace {

// Checks the two readers that turn report text into a run's result: one for the simulator's own
// format, one for the scripted player's. Good input is compared as a whole result. Bad input is
// made by changing one fragment of a good report, and the error text must name that fragment's
// fault. The expected fragments follow the writers' exact spacing and number format, so a change
// there breaks these cases too.
TEST(RunReport, WrittenReportReadsBack) {
    Eng::Testing::TempDir dir;
    RunResult result;
    result.level = 4;
    result.levelId = "main_03";
    result.outcome = RunOutcome::Lost;
    // Needs all its digits to come back: a writer that rounded to milliseconds would give 41.283
    // and fail the equality below.
    result.duration = 41.283333333333331;
    result.frames = 2480;
    result.finalBot = 12;
    result.finalPlayer = 0;
    WriteRunReport(dir.path() / "r.json", result);
    EXPECT_EQ(ReadRunReport(dir.path() / "r.json"), result);
    // A run may end without a known level, so the empty value must survive as well, this time
    // through text alone without a file.
    result.level.reset();
    result.outcome = RunOutcome::Stalled;
    EXPECT_EQ(ParseRunReport(RunReportText(result)), result);
}

TEST(RunReport, RefusesWhatIsNotAReportOfThisVersion) {
    // A default result supplies the fragments replaced below: outcome stalled, duration 0.0,
    // frames 0, and null for the level and the counts.
    const std::string good = RunReportText(RunResult{});
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        // If the fragment is not in the text, find gives npos and replace throws
        // std::out_of_range. That is no RunReportError, so an outdated fragment fails the test
        // instead of passing unnoticed.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"not json", "not JSON"},
             {"{\"entries\": {}}", "not a run report"},
             {with("\"version\": 1", "\"version\": 2"), "run report version 2"},
             {with("\"stalled\"", "\"draw\""), "unknown outcome \"draw\""},
             {with("\"duration\": 0.0", "\"duration\": -1.0"), "\"duration\" is not a duration"},
             {with("\"final_bot\": null", "\"final_bot\": -3"), "\"final_bot\" is not a count"},
             {with("\"level\": null", "\"level\": 0"), "\"level\" is not a level number"},
             {with("\"frames\": 0,", ""), "a member is missing"}}) {
        try {
            ParseRunReport(text);
            // Records the failure without leaving the loop, so the remaining rows are still tried.
            ADD_FAILURE() << "read " << text;
        } catch (const RunReportError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    Eng::Testing::TempDir dir;
    EXPECT_THROW(ReadRunReport(dir.path() / "missing.json"), RunReportError);
}

// The scripted player's report of a one-level run, as the game writes it.
Halvren::Mobrush::Autoplay::RunReport PlayerReport() {
    Halvren::Mobrush::Autoplay::RunReport report;
    report.strategy = "greedy";
    report.seed = 7;
    report.frames = 2711;
    report.stop = "levels";
    Halvren::Mobrush::Autoplay::LevelRun level;
    level.number = 3;
    level.id = "main_02";
    level.won = true;
    level.duration = 37.95;
    level.playerUnits = 42;
    level.gates = 5;
    level.gatesFilled = 4;
    report.levels.push_back(level);
    return report;
}

TEST(RunReport, ThePlayersReportOfItsLevelIsTheRunsResult) {
    RunResult expected;
    expected.level = 3;
    expected.levelId = "main_02";
    expected.outcome = RunOutcome::Won;
    expected.duration = 37.95;
    // Frames are those of the whole run, not of the level: 37.95 s at 60 frames a second would be
    // only 2277.
    expected.frames = 2711;
    expected.finalPlayer = 42;
    // The player's report never sets its bot units; they are written as 0 and must come back as a
    // count of 0, not as an empty value.
    expected.finalBot = 0;
    expected.gatesFilled = 4;
    auto report = PlayerReport();
    EXPECT_EQ(ParsePlayerReport(report.ToJson()), expected);
    // A later level of the same run (the next one started before the run stopped) is not this run's.
    report.levels.push_back(report.levels[0]);
    // The copy differs in number and outcome, so a reader that took the last level would return
    // level 4 as lost.
    report.levels[1].number = 4;
    report.levels[1].won = false;
    EXPECT_EQ(ParsePlayerReport(report.ToJson()), expected);
}

TEST(RunReport, APlayersRunWhoseFramesRanOutBeforeItsLevelEndedStalled) {
    auto report = PlayerReport();
    // No finished level together with the stop reason "frames" is what makes a stall. Level, id,
    // duration and counts then keep their defaults.
    report.levels.clear();
    report.stop = "frames";
    RunResult stalled;
    stalled.outcome = RunOutcome::Stalled;
    stalled.frames = 2711;
    EXPECT_EQ(ParsePlayerReport(report.ToJson()), stalled);
}

TEST(RunReport, RefusesAPlayersReportThatSaysNoOutcome) {
    auto stopped = PlayerReport();
    stopped.levels.clear();
    stopped.stop = "quit";  // a signal or a closed window, not the stall limit
    const std::string good = PlayerReport().ToJson();
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The first row has no levels, like a stall, and is refused for its stop reason alone. The
    // second is a valid report of the simulator's own format, which this reader must not take.
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {stopped.ToJson(), "the run stopped (\"quit\") before its level ended"},
             {RunReportText(RunResult{}), "not a scripted player's run report"},
             {with("\"won\"", "\"draw\""), "unknown result \"draw\""},
             {with("\"botUnits\": 0", "\"botUnits\": -1"), "\"botUnits\" is not a count"},
             {with("\"number\": 3", "\"number\": 0"), "\"number\" is not a level number"},
             {with("\"gatesFilled\": 4,", ""), "no \"gatesFilled\""}}) {
        try {
            ParsePlayerReport(text);
            ADD_FAILURE() << "read " << text;
        } catch (const RunReportError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace Mobrush::Sim
