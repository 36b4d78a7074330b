// The HTML report: well-formed, self-contained, one win-rate chart per strategy, and level
// names that cannot become markup.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/sim/HtmlReport.h"
#include "engine/core/Files.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Sim {
namespace {

// Builds a small simulation document in memory, renders it as a page, and checks the page by
// counting substrings and by running an XML parser over it. The document mixes wins, losses and
// failed runs, and one level name is full of characters that matter in markup. Both tests start
// from that same document, so a change to its levels or strategies moves the expected counts.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

SimJson Document() {
    PlanSpec spec;
    spec.levels = {1, 3};
    spec.runs = 2;
    spec.strategies = {"idle", "greedy", "expert"};
    std::vector<RunRecord> records;
    for (const PlannedRun& run : MakePlan(spec)) {
        RunRecord record;
        record.run = run;
        // Both expert runs of level 2 fail, so that cell has no figures at all, yet its row must
        // still appear.
        if (run.strategy != "expert" || run.level != 2) {
            RunResult result;
            result.outcome = run.strategy == "idle" ? RunOutcome::Lost : RunOutcome::Won;
            result.duration = 30.0 + run.level;
            result.finalPlayer = run.strategy == "idle" ? 0 : 10 + run.run;
            result.finalBot = run.strategy == "idle" ? 8 : 0;
            record.result = result;
        } else {
            record.failure = "crashed";  // a level without figures for one strategy
        }
        records.push_back(record);
    }
    return MakeSimDocument(spec, {{1, "tutorial"}, {2, "<b>{{table}}</b> & co"}, {3, "main_02"}}, records);
}

TEST(HtmlReport, HasTheTableAndOneWinRateChartPerStrategyAndNothingFetched) {
    const std::string page = MakeHtmlReport(Document());
    EXPECT_EQ(Count(page, "class=\"chart win-rate\""), 3u);
    EXPECT_EQ(Count(page, "class=\"chart difficulty\""), 1u);
    EXPECT_EQ(Count(page, "class=\"chart final-counts\""), 1u);
    // 3 levels times 3 strategies, with the failed expert cell of level 2 included.
    EXPECT_EQ(Count(page, "<tr><td>"), 9u);  // a row per level and strategy
    EXPECT_EQ(Count(page, "<script"), 0u);
    EXPECT_EQ(Count(page, "src="), 0u);
    EXPECT_EQ(Count(page, "href="), 0u);
    EXPECT_EQ(Count(page, "{{"), 0u);
    EXPECT_EQ(Count(page, "<b>"), 0u);
    // Only the opening braces are escaped: that is enough to leave no "{{" in the page, and "}}"
    // passes through unchanged.
    EXPECT_NE(page.find("&lt;b&gt;&#123;&#123;table}}&lt;/b&gt; &amp; co"), std::string::npos);
}

TEST(HtmlReport, IsWellFormedMarkup) {
    Eng::Testing::TempDir dir;
    const auto file = dir.path() / "report.html";
    Eng::Files::SafeWrite(file, MakeHtmlReport(Document()));
    // xmllint comes with scripts/setup; as XML the page must parse without a single error.
    const std::string command = "xmllint --noout '" + file.string() + "' 2>&1";
    // A missing program also gives a nonzero status, so the test fails rather than passing
    // unchecked.
    ASSERT_EQ(std::system(command.c_str()), 0) << "xmllint found the report malformed (or is missing: run scripts/setup)";
}

}  // namespace
}  // namespace Mobrush::Sim
