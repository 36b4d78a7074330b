// The run report: what a run writes is what the simulator reads, and nothing else is read.
#include <gtest/gtest.h>

#include "app/sim/RunReport.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Sim {
namespace {

TEST(RunReport, WrittenReportReadsBack) {
    Eng::Testing::TempDir dir;
    RunResult result;
    result.level = 4;
    result.levelId = "main_03";
    result.outcome = RunOutcome::Lost;
    result.duration = 41.283333333333331;
    result.frames = 2480;
    result.finalBot = 12;
    result.finalPlayer = 0;
    WriteRunReport(dir.path() / "r.json", result);
    EXPECT_EQ(ReadRunReport(dir.path() / "r.json"), result);
    result.level.reset();
    result.outcome = RunOutcome::Stalled;
    EXPECT_EQ(ParseRunReport(RunReportText(result)), result);
}

TEST(RunReport, RefusesWhatIsNotAReportOfThisVersion) {
    const std::string good = RunReportText(RunResult{});
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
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
            ADD_FAILURE() << "read " << text;
        } catch (const RunReportError& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
    Eng::Testing::TempDir dir;
    EXPECT_THROW(ReadRunReport(dir.path() / "missing.json"), RunReportError);
}

}  // namespace
}  // namespace Mobrush::Sim
