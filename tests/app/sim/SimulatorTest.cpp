// The simulator's machinery over a stand-in for the game's runs: fresh data folders with the
// save placed, child processes in parallel, failures, stalls, shards and merging.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/sim/Simulator.h"
#include "engine/core/Files.h"
#include "engine/core/Resources.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Sim {
namespace {

namespace fs = std::filesystem;

class SimulatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* assets = std::getenv("MOBRUSH_ASSETS")) Eng::Resources::SetRoot(assets);
        Eng::Files::SafeWrite(dir.path() / "config.json", "{\"entries\": {}}");
    }
    // The variables belong to the whole process and reach the children through it; one left set
    // would spoil the next test's runs.
    void TearDown() override {
        for (const char* variable : {"FAKE_SIM_CRASH_LEVEL", "FAKE_SIM_GARBAGE_LEVEL", "FAKE_SIM_STALL_LEVEL"})
            ::unsetenv(variable);
    }

    // 3 levels, 3 strategies and 4 runs make 36 runs. Each simulation gets its own folder name
    // under the test's directory, so two in one test can be told apart.
    SimulationSetup MakeSetup(int jobs, const char* work, std::optional<Shard> shard = std::nullopt) {
        SimulationSetup setup;
        setup.spec.levels = {1, 3};
        setup.spec.runs = 4;
        setup.spec.strategies = {"idle", "greedy", "expert"};
        setup.spec.seed = 9;
        // The same 120 is passed to the run command in Command(); change both together.
        setup.spec.stallSeconds = 120;
        setup.shard = shard;
        setup.jobs = jobs;
        setup.workDir = dir.path() / work;
        for (std::int32_t level = 1; level <= 3; ++level) {
            setup.levels.push_back({level, "level_" + std::to_string(level)});
            setup.saves.emplace(level, SaveAtLevel(level));
        }
        return setup;
    }
    RunCommandMaker Command() { return GameRunCommand(MOBRUSH_FAKE_SIM_CHILD, dir.path() / "config.json", 120); }
    // Gives a reference into the document, which must outlive it. The index is level - 1 because
    // these plans start at level 1.
    static const SimJson& Figures(const SimJson& document, int level, const char* strategy) {
        return document["levels"][level - 1]["by_strategy"][strategy];
    }

    Eng::Testing::TempDir dir;
};

TEST_F(SimulatorTest, EveryRunPlaysItsPlacedLevelAndTheJsonIsTheSameInAnyJobCount) {
    const SimulationOutcome one = RunSimulation(MakeSetup(1, "one"), Command());
    const SimulationOutcome four = RunSimulation(MakeSetup(4, "four"), Command());
    EXPECT_EQ(one.failed, 0u);
    EXPECT_EQ(one.records.size(), 36u);
    // Compared as text, so a result stored in order of completion instead of plan order would show
    // up here.
    EXPECT_EQ(SimDocumentText(one.document), SimDocumentText(four.document));
    // The stand-in reports the level its save placed it at; the records keep plan order.
    for (std::size_t i = 0; i < one.records.size(); ++i) {
        // Stops the test before the result is dereferenced below.
        ASSERT_TRUE(one.records[i].result) << one.records[i].failure;
        EXPECT_EQ(one.records[i].run.index, i);
        EXPECT_EQ(*one.records[i].result->level, one.records[i].run.level);
    }
    const SimJson& idle = Figures(one.document, 2, "idle");
    EXPECT_EQ(idle["runs"], 4);
    EXPECT_EQ(idle["wins"], 0);
    EXPECT_EQ(idle["win_rate"], 0.0);
    EXPECT_EQ(Figures(one.document, 2, "expert")["win_rate"], 1.0);
    // Runs that reported leave nothing behind.
    EXPECT_TRUE(fs::is_empty(dir.path() / "one"));
}

TEST_F(SimulatorTest, ShardsMergeIntoExactlyTheWholePlansJson) {
    const std::string whole = SimDocumentText(RunSimulation(MakeSetup(2, "whole"), Command()).document);
    std::vector<std::pair<std::string, SimJson>> shards;
    std::size_t runs = 0;
    for (int k = 1; k <= 3; ++k) {
        const SimulationOutcome part = RunSimulation(MakeSetup(2, "part", Shard{k, 3}), Command());
        runs += part.records.size();
        // Through the file a batch job would hand over.
        shards.emplace_back("shard" + std::to_string(k), SimJson::parse(SimDocumentText(part.document)));
    }
    // The shards together play the 36 runs of the whole plan.
    EXPECT_EQ(runs, 36u);
    std::swap(shards[0], shards[2]);  // any order
    EXPECT_EQ(SimDocumentText(MergeShards(shards)), whole);
}

TEST_F(SimulatorTest, FailedRunsAreCountedApartWithTheirReasonAndFolderKept) {
    ::setenv("FAKE_SIM_CRASH_LEVEL", "2", 1);
    ::setenv("FAKE_SIM_GARBAGE_LEVEL", "3", 1);
    const SimulationOutcome outcome = RunSimulation(MakeSetup(3, "work"), Command());
    // Levels 2 and 3 fail for 3 strategies with 4 runs each.
    EXPECT_EQ(outcome.failed, 24u);
    EXPECT_EQ(Figures(outcome.document, 1, "greedy")["failed"], 0);
    const SimJson& crashed = Figures(outcome.document, 2, "greedy");
    EXPECT_EQ(crashed["runs"], 4);
    EXPECT_EQ(crashed["failed"], 4);
    // No run reported, so there is nothing to take a rate of; stalled runs, which do report, give
    // 0.0 instead.
    EXPECT_TRUE(crashed["win_rate"].is_null());
    for (const RunRecord& record : outcome.records) {
        if (record.run.level == 1) continue;
        EXPECT_FALSE(record.result);
        // An abort is signal 6, shown as 128 + 6 = 134, followed by what the child wrote to its
        // error stream. The level 3 child exits with 0, so only reading its report reveals the
        // failure.
        const char* expected = record.run.level == 2 ? "exit status 134: fake child: crashing on level 2"
                                                  : "not a scripted player's run report";
        EXPECT_NE(record.failure.find(expected), std::string::npos) << record.failure;
        EXPECT_TRUE(fs::exists(FolderOf(dir.path() / "work", record.run).log));
    }
}

TEST_F(SimulatorTest, StalledRunsAreCountedAndLeftOutOfTheMeans) {
    ::setenv("FAKE_SIM_STALL_LEVEL", "1", 1);
    const SimulationOutcome outcome = RunSimulation(MakeSetup(2, "work"), Command());
    // A stall is a valid report, so it counts towards the win rate but not as a failure.
    EXPECT_EQ(outcome.failed, 0u);
    const SimJson& stalled = Figures(outcome.document, 1, "greedy");
    EXPECT_EQ(stalled["stalled"], 4);
    EXPECT_EQ(stalled["win_rate"], 0.0);
    EXPECT_TRUE(stalled["duration_mean"].is_null());
    EXPECT_TRUE(stalled["final_player_mean"].is_null());
}

TEST_F(SimulatorTest, RunThatPlayedAnotherLevelThanPlacedFails) {
    SimulationSetup setup = MakeSetup(2, "work");
    setup.saves[2] = SaveAtLevel(7);
    const SimulationOutcome outcome = RunSimulation(setup, Command());
    // 3 strategies times 4 runs; they are also counted as failed in the figures.
    EXPECT_EQ(outcome.misplaced, 12u);
    EXPECT_EQ(Figures(outcome.document, 2, "idle")["failed"], 4);
    // Level 1 fills records 0 to 11, so 12 is the first run of level 2.
    EXPECT_NE(outcome.records[12].failure.find("played level 7 instead of 2"), std::string::npos);
}

TEST_F(SimulatorTest, ProgramThatCannotStartFailsEveryRunWithTheReason) {
    SimulationSetup setup = MakeSetup(2, "work");
    // One level keeps it to 12 runs; the saves for levels 2 and 3 stay unused.
    setup.spec.levels = {1, 1};
    const SimulationOutcome outcome =
        RunSimulation(setup, GameRunCommand((dir.path() / "no-such-game").string(), dir.path() / "config.json", 120));
    EXPECT_EQ(outcome.failed, 12u);
    EXPECT_NE(outcome.records[0].failure.find("cannot start"), std::string::npos) << outcome.records[0].failure;
}

}  // namespace
}  // namespace Mobrush::Sim
