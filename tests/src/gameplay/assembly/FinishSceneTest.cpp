// The finish: crowds entering it announce the finish, turn to their end points, then rush
// into each other, and units die in pairs until a crowd is gone.
#include "src/gameplay/assembly/FinishScene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/src/gameplay/support/AreaFixture.h"

namespace Halvren::Mobrush::Assembly {
namespace {

// Runs whole levels up to the finish and judges them by the signals fired: world.fired collects
// their names and Times counts one name among them. Prepare binds the crowds and the assembly,
// starts the container and places an area with its finish at z 4. The tests then start the level
// and step frames until a signal or a unit count shows up. Each RunUntil has a frame limit, so a
// stalled fight fails its test instead of hanging it.
std::size_t Times(const std::vector<std::string>& fired, const std::string& name) {
    return static_cast<std::size_t>(std::count(fired.begin(), fired.end(), name));
}

class FinishSceneTest : public ::testing::Test {
protected:
    // Both crowds get the given number of units. The bindings come before the container's start,
    // and the level is put in use before the area is placed, because the crowds are spawned from
    // the current level.
    void Prepare(int units) {
        Testing::BindCrowds(world);
        areas = Testing::BindAssembly(world);
        world.UseLevel(units);
        world.container->Start();
        Testing::StopPlayOnEnding(world);
        Testing::AreaLayout layout;
        layout.finishZ = 4.0f;
        level = &Testing::PlaceArea(world, *areas, layout);
        counts = world.container->Resolve<Characters::IUnitCountProvider>();
        world.harness.RunFrames(1);
    }
    int Count(CharacterType type) const { return counts->GetByType(type); }

    Testing::GameplayWorld world;
    Eng::Ref<LevelBased::TemplateLevelParent> areas;
    MobrushLevel* level = nullptr;
    std::shared_ptr<Characters::IUnitCountProvider> counts;
};

TEST_F(FinishSceneTest, EachCrowdAnnouncesTheFinishAndTurnsToItsEndPoint) {
    Prepare(10);
    level->Bot()->characterTargetMovement->speed = 0.0f;  // they reach their points, then stand
    level->Player()->characterTargetMovement->speed = 0.0f;
    world.StartLevel();
    // Waiting for two or more lets both crowds arrive; the exact count after it, repeated at the
    // end of the test, catches a crowd that announces twice.
    ASSERT_TRUE(world.harness.RunUntil([&] { return Times(world.fired, "LevelFinish") >= 2; }, 300));
    EXPECT_EQ(Times(world.fired, "LevelFinish"), 2u);
    ASSERT_TRUE(world.harness.RunUntil(
        [&] { return level->Player()->characterMovement->verticalSpeed() == 0.0f &&
                     level->Bot()->characterMovement->verticalSpeed() == 0.0f; },
        300));
    const Eng::Vec3 player = level->Player()->root->position();
    const Eng::Vec3 bot = level->Bot()->root->position();
    // The end points lie at z 7, which is 3 past the finish at 4, with the player's at x -1 and
    // the bot's at x 1.
    EXPECT_LT(std::abs(player.z - 7.0f), 0.1f);
    EXPECT_NEAR(player.x, -1.0f, 0.05f);
    EXPECT_NEAR(bot.x, 1.0f, 0.05f);
    // Then each rushes at the other's centre.
    EXPECT_EQ(level->Player()->characterTargetMovement->target().Get(), level->Bot()->root.Get());
    EXPECT_EQ(level->Bot()->characterTargetMovement->target().Get(), level->Player()->root.Get());
    EXPECT_EQ(Times(world.fired, "LevelFinish"), 2u);
}

TEST_F(FinishSceneTest, TenAgainstSevenCompletesTheLevelWithThreeLeft) {
    Prepare(10);
    counts->Take(world.levels->level->Bot(), 3);
    // 10 - 3 = 7: taking from the count has to shrink the spawned crowd too, not just the number.
    ASSERT_EQ(level->Bot()->Units().size(), 7u);
    int kills = 0;
    // Added after the take of 3, so that loss is not counted. Only changes of exactly -1 count, so
    // seven kills mean that the units died one at a time.
    counts->OnAmountChanged().Add([&](const Characters::CharacterPtr& who, std::int32_t amount) {
        if (who->Type() == CharacterType::Bot && amount == -1) ++kills;
    });
    world.StartLevel();
    ASSERT_TRUE(world.harness.RunUntil([&] { return Times(world.fired, "LevelCompleting") > 0; }, 1500));
    EXPECT_EQ(kills, 7);
    EXPECT_EQ(Count(CharacterType::Bot), 0);
    EXPECT_EQ(Count(CharacterType::Player), 3);
    EXPECT_EQ(level->Player()->Units().size(), 3u);
    EXPECT_TRUE(level->Bot()->Units().empty());
    // Frames past the ending show that the fight is over: the 10 - 7 = 3 survivors stay and no
    // second signal fires.
    world.harness.RunFrames(100);
    EXPECT_EQ(Times(world.fired, "LevelCompleting"), 1u);
    EXPECT_EQ(Times(world.fired, "LevelFailing"), 0u);
    EXPECT_EQ(Count(CharacterType::Player), 3);
}

TEST_F(FinishSceneTest, WhenTheLastTwoUnitsMeetOnlyTheFirstCrowdToReachZeroEndsTheLevel) {
    Prepare(1);
    world.StartLevel();
    // The wait ends as soon as either crowd is at zero, yet both must read 0 right after it, so
    // the last pair's two losses have to fall between the same two checks.
    ASSERT_TRUE(world.harness.RunUntil([&] { return Count(CharacterType::Player) == 0 || Count(CharacterType::Bot) == 0; },
                                       1500));
    EXPECT_EQ(Count(CharacterType::Player), 0);
    EXPECT_EQ(Count(CharacterType::Bot), 0);
    // The test leaves open which crowd gets to zero first, so it asks for one outcome in total and
    // not for a particular one.
    EXPECT_EQ(Times(world.fired, "LevelCompleting") + Times(world.fired, "LevelFailing"), 1u);
    EXPECT_EQ(Times(world.fired, "LevelEnding"), 1u);
}

TEST_F(FinishSceneTest, AColliderWithoutACrowdIsIgnored) {
    Prepare(3);
    Eng::GameObject& stray = Eng::GameObject::Create("stray");
    stray.transform().SetPosition({0.0f, 0.0f, 3.0f});
    stray.AddComponent<Eng::Rigidbody>().SetIsKinematic(true);
    stray.AddComponent<Eng::SphereCollider>().SetRadius(0.3f);
    world.harness.RunFrames(2);
    // Moves the stray from z 3 to z 5, from one side of the finish at 4 to the other. The level is
    // not started, so no crowd runs in and fires the signal itself.
    stray.transform().SetPosition({0.0f, 0.0f, 5.0f});
    world.harness.RunFrames(2);
    EXPECT_EQ(Times(world.fired, "LevelFinish"), 0u);
}

}  // namespace
}  // namespace Halvren::Mobrush::Assembly
