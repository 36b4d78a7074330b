// The simulator's plan: what its command line accepts, the order and seeds of its runs, and
// shards that deal out every run exactly once.
#include <gtest/gtest.h>

#include <set>

#include "app/sim/SimPlan.h"

namespace Mobrush::Sim {
namespace {

// Checks the parsers of the command line's values, then the list of runs made from a plan, then
// how shards divide that list. A run's index is its position in the plan, and both the seed
// pairing and the sharding tests rest on it. Refused input is table-driven: each row names the
// parser to call and a part of the message it must give.
TEST(SimPlan, ReadsLevelRangesStrategiesAndShards) {
    EXPECT_EQ(ParseLevelRange("1..3"), (LevelRange{1, 3}));
    EXPECT_EQ(ParseLevelRange("7"), (LevelRange{7, 7}));
    EXPECT_EQ(ParseStrategies("greedy,idle"), (std::vector<std::string>{"greedy", "idle"}));
    EXPECT_EQ(ParseShard("2/5"), (Shard{2, 5}));
}

struct Refusal {
    const char* text;
    int which;  // 0 levels, 1 strategies, 2 shard
    const char* message;
};

class SimPlanRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(SimPlanRefuses, WithWhatIsWrong) {
    try {
        const Refusal& r = GetParam();
        if (r.which == 0) ParseLevelRange(r.text);
        if (r.which == 1) ParseStrategies(r.text);
        if (r.which == 2) ParseShard(r.text);
        // Reached only when the chosen parser returned; an exception of another type escapes the
        // handler and fails the test as well.
        FAIL() << "accepted " << r.text;
    } catch (const PlanError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// "0..2" has the right shape and fails on its range, while "-1..2" already fails on its shape. An
// empty strategy text counts as one empty name, not as an empty list.
INSTANTIATE_TEST_SUITE_P(Cases, SimPlanRefuses,
                         ::testing::Values(Refusal{"3..1", 0, "ends before it starts"},
                                           Refusal{"0..2", 0, "within 1.."},
                                           Refusal{"1-3", 0, "must be A..B"},
                                           Refusal{"1..", 0, "must be A..B"},
                                           Refusal{"-1..2", 0, "must be A..B"},
                                           Refusal{"greedy,cheater", 1, "unknown strategy 'cheater'"},
                                           Refusal{"idle,idle", 1, "'idle' is given twice"},
                                           Refusal{"", 1, "unknown strategy ''"},
                                           Refusal{"3/2", 2, "1 <= K <= N"},
                                           Refusal{"0/2", 2, "1 <= K <= N"},
                                           Refusal{"2", 2, "K/N"}));

PlanSpec Spec() {
    PlanSpec spec;
    spec.levels = {2, 4};
    spec.runs = 5;
    spec.strategies = {"expert", "idle"};
    spec.seed = 77;
    return spec;
}

TEST(SimPlan, RunsComeByLevelThenStrategyThenRunAndStrategiesShareTheirSeeds) {
    const auto plan = MakePlan(Spec());
    // 3 levels times 2 strategies times 5 runs. Each level takes 10 places, expert in the first 5
    // and idle in the next 5, so level 3 begins at index 10.
    ASSERT_EQ(plan.size(), 30u);
    EXPECT_EQ(plan[0].level, 2);
    EXPECT_EQ(plan[0].strategy, "expert");
    EXPECT_EQ(plan[5].strategy, "idle");
    EXPECT_EQ(plan[10].level, 3);
    std::set<std::uint32_t> seeds;
    for (const PlannedRun& run : plan) {
        // The other strategy met the same game at the same level and run.
        EXPECT_EQ(run.seed, plan[run.index % 10 < 5 ? run.index + 5 : run.index - 5].seed);
        seeds.insert(run.seed);
    }
    EXPECT_EQ(seeds.size(), 15u);  // a seed of its own for every level and run
    PlanSpec other = Spec();
    other.seed = 78;
    EXPECT_NE(MakePlan(other)[0].seed, plan[0].seed);
}

TEST(SimPlan, ShardsDealEveryRunToExactlyOneShardAndShareEveryLevel) {
    const auto plan = MakePlan(Spec());
    // 1 takes the whole plan, 4 does not divide 30 evenly, 30 matches the number of runs, and 31
    // must leave a shard empty.
    for (int count : {1, 4, 30, 31}) {
        std::vector<int> owners(plan.size(), 0);
        for (int k = 1; k <= count; ++k) {
            std::set<std::int32_t> levels;
            for (const PlannedRun& run : plan) {
                if (!Shard{k, count}.Holds(run.index)) continue;
                ++owners[run.index];
                levels.insert(run.level);
            }
            // Checked for 4 only: with 30 or 31 shards there are too few runs for each shard to
            // see three levels.
            if (count == 4) {
                EXPECT_EQ(levels.size(), 3u) << "shard " << k;
            }
        }
        // 0 would be a run no shard plays, 2 a run played twice.
        for (int owner : owners) EXPECT_EQ(owner, 1) << count << " shards";
    }
}

}  // namespace
}  // namespace Mobrush::Sim
