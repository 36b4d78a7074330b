// Replays of whole levels with fixed seeds against logs recorded earlier: every count change
// (with its frame), every level signal and the final counts must come out exactly as they
// did, so that work on the speed of crowds cannot change what a player sees happen.
//
// The logs live in reference/<name>.log; MOBRUSH_UPDATE_REFERENCES=1 writes them anew (the
// test then fails, so that a new log is looked at before it is kept).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/src/gameplay/support/AreaFixture.h"

namespace Mobrush {
namespace {

using namespace Halvren::Mobrush;

std::filesystem::path ReferenceFolder() { return std::filesystem::path(__FILE__).parent_path() / "reference"; }

// Compares `log` with reference/<name>.log line by line, naming the first difference.
void ExpectSameAsReference(const std::string& name, const std::vector<std::string>& log) {
    const auto reference = ReferenceFolder() / (name + ".log");
    const char* update = std::getenv("MOBRUSH_UPDATE_REFERENCES");
    if ((update && *update == '1') || !std::filesystem::exists(reference)) {
        std::filesystem::create_directories(reference.parent_path());
        std::ofstream out(reference);
        for (const auto& line : log) out << line << '\n';
        ADD_FAILURE() << "Reference log written to " << reference << "; look at it and run again";
        return;
    }
    std::ifstream in(reference);
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);) expected.push_back(line);
    for (std::size_t i = 0; i < std::min(expected.size(), log.size()); ++i) {
        ASSERT_EQ(log[i], expected[i]) << "line " << i + 1 << " of " << reference;
    }
    EXPECT_EQ(log.size(), expected.size()) << "lines in " << reference;
}

struct SceneCase {
    const char* name;
    int initialUnits;
    Testing::GateContent gate1;
    Testing::GateContent gate2;
    int frames;  // the most frames played
};

using Op = Choices::Operation;

// A level of the game's own crowds, gates, finish and fights on the test track, played from
// LevelStarted with the harness's fixed seed until LevelEnding (or the frame budget).
std::vector<std::string> PlayScene(const SceneCase& c) {
    Testing::GameplayWorld world;
    Testing::BindCrowds(world);
    auto areas = Testing::BindAssembly(world);
    world.UseLevel(c.initialUnits);
    world.container->Start();
    Testing::StopPlayOnEnding(world);
    Testing::AreaLayout layout;
    layout.gateZ = {4.0f, 9.0f};
    layout.gates = {c.gate1, c.gate2};
    layout.finishZ = 14.0f;
    Assembly::MobrushLevel& level = Testing::PlaceArea(world, *areas, layout);
    auto counts = world.container->Resolve<Characters::IUnitCountProvider>();

    std::vector<std::string> log;
    int frame = 0;
    std::size_t signalsSeen = 0;
    auto signals = [&] {
        for (; signalsSeen < world.fired.size(); ++signalsSeen) log.push_back(std::to_string(frame) + " signal " + world.fired[signalsSeen]);
    };
    counts->OnAmountChanged().Add([&](const Characters::CharacterPtr& who, std::int32_t amount) {
        signals();
        std::ostringstream line;
        line << frame << ' ' << (who->Type() == Halvren::Mobrush::CharacterType::Player ? "player" : "bot") << ' ' << amount << " -> "
             << counts->GetByType(who->Type());
        log.push_back(line.str());
    });
    world.harness.RunFrames(1);
    world.StartLevel();
    const auto ended = [&] { return std::find(world.fired.begin(), world.fired.end(), "LevelEnding") != world.fired.end(); };
    for (frame = 1; frame <= c.frames && !ended(); ++frame) {
        world.harness.RunFrames(1);
        signals();
    }
    signals();
    std::ostringstream last;
    last << "end after " << frame - 1 << " frames: player " << counts->GetByType(Halvren::Mobrush::CharacterType::Player) << " ("
         << Testing::LiveUnits(*level.Player()) << " units), bot " << counts->GetByType(Halvren::Mobrush::CharacterType::Bot) << " ("
         << Testing::LiveUnits(*level.Bot()) << " units)";
    log.push_back(last.str());
    return log;
}

void PrintTo(const SceneCase& c, std::ostream* out) { *out << c.name; }

class CrowdReplayTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(CrowdReplayTest, PlaysAsRecorded) {
    const SceneCase& c = GetParam();
    const auto log = PlayScene(c);
    ASSERT_FALSE(log.empty());
    ExpectSameAsReference(std::string("crowd_replay_") + c.name, log);
}

// Multiplying gates (a spawn in one notification), subtracting and dividing ones (random
// units go), then the fight at the finish (killed units go first) until a crowd is gone.
INSTANTIATE_TEST_SUITE_P(
    Scenes, CrowdReplayTest,
    ::testing::Values(SceneCase{"player_wins",
                                30,
                                {{Op::Multiply, 3}, {Op::Subtract, 7}, {Op::Plus, 12}, {Op::Divide, 2}},
                                {{Op::Plus, 9}, {Op::Divide, 2}, {Op::Multiply, 2}, {Op::Subtract, 15}},
                                1500},
                      SceneCase{"bot_wins",
                                24,
                                {{Op::Plus, 5}, {Op::Divide, 3}, {Op::Multiply, 4}, {Op::Subtract, 5}},
                                {{Op::Multiply, 2}, {Op::Subtract, 6}, {Op::Plus, 8}, {Op::Divide, 2}},
                                1500}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Mobrush
