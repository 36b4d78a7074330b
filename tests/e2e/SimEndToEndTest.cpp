// End to end through the executable: the simulator over the scripted players, and a recorded
// headless session of a level replayed to the same save and analytics events.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush {
namespace {

namespace fs = std::filesystem;

// Runs the built game as a separate process and judges it by its exit code and the files it
// leaves. RunGame sends both output streams to a file, which the tests print when a run fails. Sim
// fixes the levels, runs, players and seed, so that only the job count and report option differ
// between its calls. The second test records a headless session, replays it into another data
// folder and compares what the dump tools print for each.
int RunGame(const std::string& arguments, const fs::path& output) {
    const std::string command = std::string("'") + MOBRUSH_EXECUTABLE + "' " + arguments + " > '" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    // The system call gives a wait status, not an exit code. Exit codes lie between 0 and 255, so
    // -1 for an abnormal end cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be read gives an empty string, so equal reads alone do not prove that
// anything was written.
std::string Read(const fs::path& file) { return Eng::Files::ReadAll(file).value_or(""); }

class SimEndToEnd : public ::testing::Test {
protected:
    std::string Sim(const std::string& arguments, const std::string& name) {
        const fs::path json = dir.path() / (name + ".json");
        // EXPECT and not ASSERT, because ASSERT macros work only in functions that return void.
        EXPECT_EQ(RunGame("sim --levels 1..3 --runs 2 --player idle,greedy --seed 11 --stall-seconds 240 --json '" +
                          json.string() + "' " + arguments,
                      dir.path() / (name + ".out")),
                  0)
            << Read(dir.path() / (name + ".out"));
        return Read(json);
    }

    Eng::Testing::TempDir dir;
};

TEST_F(SimEndToEnd, TutorialAndTwoMainLevelsGiveTheSameJsonTwiceAndInAnyJobCount) {
    const fs::path report = dir.path() / "report.html";
    const std::string first = Sim("--jobs 1 --report '" + report.string() + "'", "first");
    // The whole text is compared, so the order of the results must not depend on which job ends
    // first.
    EXPECT_EQ(Sim("--jobs 3", "second"), first);
    EXPECT_EQ(Sim("--jobs 2", "third"), first);

    const auto document = nlohmann::json::parse(first);
    // Checked before indexing: reading past the end of a const JSON array is undefined.
    ASSERT_EQ(document["levels"].size(), 3u);
    EXPECT_EQ(document["levels"][0]["level_id"], "tutorial");
    // Doing nothing loses the first main level.
    const auto& idle = document["levels"][1]["by_strategy"]["idle"];
    EXPECT_EQ(idle["runs"], 2);
    EXPECT_EQ(idle["wins"], 0);
    EXPECT_EQ(idle["stalled"], 0);
    // Losing is not counted as failed: both idle runs end without a win, and this is still 0.
    EXPECT_EQ(idle["failed"], 0);
    // Gates get choices (the bot places them even when the player does not), and greedy fills
    // its own: the counts come through from the gameplay.
    const auto& greedy = document["levels"][1]["by_strategy"]["greedy"];
    EXPECT_EQ(greedy["failed"], 0);
    // The type is checked first, as get would throw on a value that is not a number.
    ASSERT_TRUE(greedy["gates_filled_mean"].is_number()) << greedy;
    EXPECT_GT(greedy["gates_filled_mean"].get<double>(), 0.0);
    EXPECT_TRUE(greedy["final_player_mean"].is_number()) << greedy;

    const std::string page = Read(report);
    std::size_t charts = 0;
    // Each search starts one past the last hit, so no chart is counted twice.
    for (auto at = page.find("class=\"chart win-rate\""); at != std::string::npos;
         at = page.find("class=\"chart win-rate\"", at + 1))
        ++charts;
    EXPECT_EQ(charts, 2u);
    // Requires xmllint on the path; it exits with 0 only if the page is well-formed XML.
    EXPECT_EQ(std::system(("xmllint --noout '" + report.string() + "'").c_str()), 0);
}

TEST_F(SimEndToEnd, RecordedHeadlessLevelReplaysToTheSameSaveAndEvents) {
    const fs::path played = dir.path() / "played";
    const fs::path replayed = dir.path() / "replayed";
    const fs::path recording = dir.path() / "level.rec";
    ASSERT_EQ(RunGame("--headless --autoplay greedy --seed 3 --frames 5400 --safe-area notch --data-dir '" +
                      played.string() + "' --record '" + recording.string() + "'",
                  dir.path() / "record.out"),
              0)
        << Read(dir.path() / "record.out");
    // Neither the seed nor the safe area is given again, so the replay has only the recording to
    // go by.
    ASSERT_EQ(RunGame("--headless --replay '" + recording.string() + "' --data-dir '" + replayed.string() + "'",
                  dir.path() / "replay.out"),
              0)
        << Read(dir.path() / "replay.out");
    for (const char* tool : {"save dump", "analytics dump"}) {
        RunGame(std::string(tool) + " --data-dir '" + played.string() + "'", dir.path() / "a.txt");
        RunGame(std::string(tool) + " --data-dir '" + replayed.string() + "'", dir.path() / "b.txt");
        // Two empty dumps would also be equal, so the first must hold something.
        EXPECT_FALSE(Read(dir.path() / "a.txt").empty()) << tool;
        EXPECT_EQ(Read(dir.path() / "a.txt"), Read(dir.path() / "b.txt")) << tool;
    }
}

}  // namespace
}  // namespace Mobrush
