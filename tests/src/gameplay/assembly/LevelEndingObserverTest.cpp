// Ending a level: a crowd at zero between the level's start and its ending completes or fails
// it, whether a gate or a fight took the last unit.
#include "src/gameplay/assembly/LevelEndingObserver.h"

#include <gtest/gtest.h>

#include "tests/src/gameplay/support/AreaFixture.h"

namespace Halvren::Mobrush::Assembly {
namespace {

using Choices::Operation;

// Checks which signal follows when a crowd runs out of units, whether they are taken directly or
// lost at a gate. An empty bot crowd gives LevelCompleting and an empty player crowd LevelFailing.
// Prepare wires the world, makes play stop on an ending and keeps the count provider; the tests
// then start the level, cause the loss and count signal names in world.fired.
std::size_t Times(const std::vector<std::string>& fired, const std::string& name) {
    return static_cast<std::size_t>(std::count(fired.begin(), fired.end(), name));
}

class LevelEndingTest : public ::testing::Test {
protected:
    // Leaves the level unstarted, so that a test can change counts or add listeners before the
    // start.
    void Prepare(const Testing::AreaLayout& layout, int units = 10) {
        Testing::BindCrowds(world);
        areas = Testing::BindAssembly(world);
        world.UseLevel(units);
        world.container->Start();
        Testing::StopPlayOnEnding(world);
        level = &Testing::PlaceArea(world, *areas, layout);
        counts = world.container->Resolve<Characters::IUnitCountProvider>();
        world.harness.RunFrames(1);
    }

    Testing::GameplayWorld world;
    Eng::Ref<LevelBased::TemplateLevelParent> areas;
    MobrushLevel* level = nullptr;
    std::shared_ptr<Characters::IUnitCountProvider> counts;
};

TEST_F(LevelEndingTest, CountsEndTheLevelOnlyBetweenItsStartAndItsEnding) {
    Prepare({});
    // Asks for more than the 10 units there are. The crowd is used up, but before the start no
    // signal may follow.
    counts->Take(world.levels->level->Bot(), 100);
    EXPECT_EQ(Times(world.fired, "LevelCompleting"), 0u);
    world.StartLevel();
    counts->Take(world.levels->level->Bot(), 0);  // a change of nothing is checked too
    EXPECT_EQ(Times(world.fired, "LevelCompleting"), 1u);
    EXPECT_EQ(Times(world.fired, "LevelEnding"), 1u);
    counts->Take(world.levels->level->Player(), 100);
    EXPECT_EQ(Times(world.fired, "LevelFailing"), 0u);
    // A new start opens the check again: the same take that went unnoticed after the ending now
    // fails the level.
    world.StartLevel();
    counts->Take(world.levels->level->Player(), 100);
    EXPECT_EQ(Times(world.fired, "LevelFailing"), 1u);
}

TEST_F(LevelEndingTest, TimesThreeThenMinusFortyAtAGateFailsTheLevelAtOnce) {
    Testing::AreaLayout layout = Testing::WithGates({3});
    // 10 x 3 = 30, and 30 - 40 is held at 0, which gives the recorded 30 and 0. The positive slot
    // has to apply first; the other way round the crowd would be gone before it was tripled.
    layout.gates[0].playerPositive = {Operation::Multiply, 3};
    layout.gates[0].playerNegative = {Operation::Subtract, 40};
    Prepare(layout);
    std::vector<int> player;
    counts->OnAmountChanged().Add([&](const Characters::CharacterPtr& who, std::int32_t) {
        // Asks the provider from inside the callback, so the count must already be updated when
        // the listeners are told.
        if (who->Type() == CharacterType::Player) player.push_back(counts->GetByType(CharacterType::Player));
    });
    world.StartLevel();
    ASSERT_TRUE(world.harness.RunUntil([&] { return Times(world.fired, "LevelFailing") > 0; }, 300));
    EXPECT_EQ(player, (std::vector<int>{30, 0}));
    EXPECT_EQ(Times(world.fired, "LevelCompleting"), 0u);
    EXPECT_TRUE(level->Player()->Units().empty());
    // Play stopped: the bot's crowd stands.
    const float z = level->Bot()->root->position().z;
    world.harness.RunFrames(20);
    EXPECT_FLOAT_EQ(level->Bot()->root->position().z, z);
}

TEST_F(LevelEndingTest, AGateThatEmptiesTheBotsCrowdCompletesTheLevel) {
    Testing::AreaLayout layout = Testing::WithGates({3});
    // Whole-number division gives 0 for 15 / 16, so a divisor one above the count empties the
    // crowd.
    layout.gates[0].botNegative = {Operation::Divide, 16};  // after the template's +5: 15 / 16
    Prepare(layout);
    world.StartLevel();
    ASSERT_TRUE(world.harness.RunUntil([&] { return Times(world.fired, "LevelCompleting") > 0; }, 300));
    EXPECT_EQ(counts->GetByType(CharacterType::Bot), 0);
    EXPECT_EQ(Times(world.fired, "LevelFailing"), 0u);
}

}  // namespace
}  // namespace Halvren::Mobrush::Assembly
