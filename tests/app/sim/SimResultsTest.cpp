// The simulator's document: the aggregation rules, and merging that refuses what is not the
// same plan's shards.
#include <gtest/gtest.h>

#include "app/sim/SimResults.h"

namespace Mobrush::Sim {
namespace {

// Checks how run records become a document of figures, and how shard documents are merged back
// into the one the whole plan would give. A single plan of one level, one strategy and five runs
// serves the whole file, so the figures can be worked out by hand. The merge tests split those
// same records in two, pass them through text, and either merge them as they are or spoil one
// detail first.
PlanSpec Spec() {
    PlanSpec spec;
    spec.levels = {1, 1};
    spec.runs = 5;
    spec.strategies = {"greedy"};
    spec.seed = 3;
    return spec;
}

RunRecord Ended(const PlannedRun& run, RunOutcome outcome, double duration, std::optional<std::int64_t> player,
                std::optional<std::int64_t> bot) {
    RunRecord record;
    record.run = run;
    RunResult result;
    result.level = run.level;
    result.levelId = "main_01";
    result.outcome = outcome;
    result.duration = duration;
    // 60 frames to the second, so 12.5 s gives 750. The gate count is left unset, which is why its
    // mean is null later.
    result.frames = static_cast<std::int64_t>(duration * 60);
    result.finalPlayer = player;
    result.finalBot = bot;
    record.result = result;
    return record;
}

std::vector<RunRecord> Records() {
    const auto plan = MakePlan(Spec());
    // One of each kind: two wins, a loss, a stall without counts and, added below, a failure that
    // has a reason but no result.
    std::vector<RunRecord> records{Ended(plan[0], RunOutcome::Won, 10.0, 5, 0), Ended(plan[1], RunOutcome::Lost, 20.0, 0, 3),
                                   Ended(plan[2], RunOutcome::Won, 12.5, 7, 0),
                                   Ended(plan[3], RunOutcome::Stalled, 300.0, std::nullopt, std::nullopt)};
    RunRecord failed;
    failed.run = plan[4];
    failed.failure = "exit status 134";
    records.push_back(failed);
    return records;
}

TEST(SimResults, WinRateIsOverReportedRunsAndMeansOverEndedOnes) {
    const SimJson document = MakeSimDocument(Spec(), {{1, "main_01"}}, Records());
    EXPECT_EQ(document["seed"], 3);
    EXPECT_EQ(document["levels"][0]["level"], 1);
    EXPECT_EQ(document["levels"][0]["level_id"], "main_01");
    const SimJson& f = document["levels"][0]["by_strategy"]["greedy"];
    // Counts the failed run too, unlike the win rate below.
    EXPECT_EQ(f["runs"], 5);
    EXPECT_EQ(f["wins"], 2);
    EXPECT_EQ(f["win_rate"], 0.5);  // 2 of the 4 that reported
    EXPECT_EQ(f["stalled"], 1);
    EXPECT_EQ(f["failed"], 1);
    // (10 + 20 + 12.5) / 3, rounded to four places.
    EXPECT_EQ(f["duration_mean"], 14.1667);  // the stalled run's 300 s stay out
    // The spread divides by n - 1: the squared deviations add up to about 54.17, half of that is
    // 27.08, and its root is 5.2042.
    EXPECT_EQ(f["duration_sd"], 5.2042);
    // Over the three ended runs: (5 + 0 + 7) / 3 for the player, and (0 + 3 + 0) / 3 for the bot
    // below.
    EXPECT_EQ(f["final_player_mean"], 4.0);
    EXPECT_EQ(f["final_bot_mean"], 1.0);
    EXPECT_TRUE(f["gates_filled_mean"].is_null());  // no run counted gates
    EXPECT_FALSE(document.contains("runs"));
}

TEST(SimResults, FiguresWithoutRunsAreNullAndOneRunHasNoSpread) {
    const auto plan = MakePlan(Spec());
    const SimJson document = MakeSimDocument(Spec(), {{1, "main_01"}}, {Ended(plan[0], RunOutcome::Lost, 9.0, 0, 4)});
    const SimJson& f = document["levels"][0]["by_strategy"]["greedy"];
    // With one run n - 1 is 0, so the spread is given as 0 instead of being divided.
    EXPECT_EQ(f["duration_sd"], 0.0);
    // Held by value because the document is a temporary that ends with this statement. The
    // strategy keeps its entry without any runs, and its rates are null, not 0.
    const SimJson none = MakeSimDocument(Spec(), {{1, "main_01"}}, {})["levels"][0]["by_strategy"]["greedy"];
    EXPECT_EQ(none["runs"], 0);
    EXPECT_TRUE(none["win_rate"].is_null());
    EXPECT_TRUE(none["duration_mean"].is_null());
}

std::vector<std::pair<std::string, SimJson>> Shards() {
    const auto records = Records();
    std::vector<std::pair<std::string, SimJson>> shards;
    for (int k = 1; k <= 2; ++k) {
        std::vector<RunRecord> part;
        for (const RunRecord& r : records)
            if (Shard{k, 2}.Holds(r.run.index)) part.push_back(r);
        // The names matter: the merge errors quote them. Writing and parsing the text gives the
        // merge what it would read from a file.
        shards.emplace_back("s" + std::to_string(k) + ".json",
                            SimJson::parse(SimDocumentText(MakeSimDocument(Spec(), {{1, "main_01"}}, part, Shard{k, 2}))));
    }
    return shards;
}

TEST(SimResults, MergedShardsGiveTheWholePlansBytes) {
    EXPECT_EQ(SimDocumentText(MergeShards(Shards())),
              SimDocumentText(MakeSimDocument(Spec(), {{1, "main_01"}}, Records())));
}

// One way to damage good shards. The function edits them in place, and the name becomes part of
// the test's name, so it must be unique and made of letters, digits or underscores.
struct Spoil {
    const char* name;
    void (*spoil)(std::vector<std::pair<std::string, SimJson>>&);
    const char* message;
};

class SimResultsMergeRefuses : public ::testing::TestWithParam<Spoil> {};

TEST_P(SimResultsMergeRefuses, WithWhatIsWrong) {
    // Made anew for each case, since the spoiling changes them.
    auto shards = Shards();
    GetParam().spoil(shards);
    try {
        MergeShards(shards);
        FAIL() << "merged";
    } catch (const MergeError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// Each row breaks one rule and expects that rule's message. A run must sit in the shard that holds
// its index and carry the seed the plan gives it, so both a foreign run and a changed seed are
// refused as not of the shard. The repeated shard is renamed so that the message can tell the two
// apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimResultsMergeRefuses,
    ::testing::Values(
        Spoil{"WholePlanDocument", [](auto& s) { s[0].second.erase("runs"); }, "s1.json: not a shard result"},
        Spoil{"OtherSeed", [](auto& s) { s[1].second["seed"] = 4; }, "s2.json was run for another plan, seed or configuration"},
        Spoil{"OtherConfig", [](auto& s) { s[1].second["plan"]["config_sha256"] = "ab"; }, "another plan"},
        Spoil{"SameShardTwice", [](auto& s) { s[1] = s[0]; s[1].first = "copy.json"; }, "copy.json and s1.json are both shard 1/2"},
        Spoil{"ShardMissing", [](auto& s) { s.pop_back(); }, "shard 2/2 is missing"},
        Spoil{"OtherShardCount", [](auto& s) { s[1].second["shard"]["count"] = 3; }, "is a shard of 3"},
        Spoil{"RunOfAnotherShard", [](auto& s) { s[0].second["runs"].push_back(s[1].second["runs"][0]); },
              "is not a run of its shard"},
        Spoil{"TamperedRun", [](auto& s) { s[0].second["runs"][0]["seed"] = 1; }, "is not a run of its shard"},
        Spoil{"DamagedRun", [](auto& s) { s[0].second["runs"][0]["outcome"] = "draw"; }, "unknown outcome \"draw\""},
        Spoil{"RunLeftOut", [](auto& s) { s[0].second["runs"].erase(0); }, "run 0 of the plan is in none of the shards"},
        Spoil{"UnknownStrategy", [](auto& s) { s[0].second["plan"]["strategies"][0] = "cheat"; }, "unknown strategy"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Mobrush::Sim
