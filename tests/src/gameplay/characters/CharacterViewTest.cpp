// A crowd view follows its count: units spawn for a rise, killed units go first for a fall,
// random ones otherwise; the group colliders and the label follow the counts too.
#include "src/gameplay/characters/CharacterView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "engine/render/Camera.h"
#include "tests/src/gameplay/support/CrowdFixture.h"

namespace Halvren::Mobrush::Characters {
namespace {

// Crowds are bound before the container starts, and the level is made ready before any view is
// spawned. UseLevel(10) sets both counts to 10, whatever number of units a test then spawns. A
// test that spawns another number therefore has a view and a count that differ from the outset,
// and only changes to the count reach the view.
class CharacterViewTest : public ::testing::Test {
protected:
    CharacterViewTest() {
        Testing::BindCrowds(world);
        world.UseLevel(10);
        world.container->Start();
        world.ReadyLevel();
        counts = world.container->Resolve<IUnitCountProvider>();
    }
    CharacterPtr player() const { return world.levels->level->Player(); }
    CharacterPtr bot() const { return world.levels->level->Bot(); }

    Testing::GameplayWorld world;
    std::shared_ptr<IUnitCountProvider> counts;
};

TEST_F(CharacterViewTest, SpawnPutsTheUnitsUnderTheRootWhereTheyWereAndColoursThemByCrowd) {
    auto view = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 10);
    auto other = Testing::SpawnCrowd(world, bot(), {2, 0, 0}, 3);
    ASSERT_EQ(view->Units().size(), 10u);
    for (const auto& unit : view->Units()) {
        EXPECT_EQ(unit->transform().parent(), view->root.Get());
        const Eng::Vec3 at = unit->transform().position();
        // Units may be scattered up to 1 from the crowd's place at x = -2; the height is left out
        // of the distance.
        EXPECT_LE(std::hypot(at.x + 2.0f, at.z), 1.0f);
        EXPECT_EQ(unit->MaterialColor(), Testing::kPlayerBlue);
    }
    EXPECT_EQ(other->Units().front()->MaterialColor(), Testing::kBotRed);
    EXPECT_EQ(view->unitsForceApplier->units(), view->unitList());
}

TEST_F(CharacterViewTest, AFallRemovesThatManyRandomUnitsAndARiseSpawnsNewOnes) {
    auto view = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 10);
    // Ids are kept instead of references because they can still be compared after some of the
    // units have been destroyed.
    std::set<std::uint64_t> before;
    for (const auto& unit : view->Units()) before.insert(unit->instanceId());
    counts->Take(player(), 3);
    ASSERT_EQ(view->Units().size(), 7u);
    // Each survivor must be one of the first ten, which rules out a view that clears its list and
    // spawns seven anew.
    for (const auto& unit : view->Units()) EXPECT_TRUE(before.count(unit->instanceId()));
    // Removed units are destroyed only at the end of the frame, so the live units match the list
    // after one frame.
    world.harness.RunFrames(1);
    EXPECT_EQ(Testing::LiveUnits(*view), 7u);

    counts->Add(player(), 5);
    EXPECT_EQ(view->Units().size(), 12u);
    // New units are appended: the seven survivors keep indexes 0 to 6 and the five new ones take 7
    // to 11.
    for (std::size_t i = 7; i < 12; ++i) {
        EXPECT_FALSE(before.count(view->Units()[i]->instanceId()));
        EXPECT_EQ(view->Units()[i]->transform().parent(), view->root.Get());
    }
}

TEST_F(CharacterViewTest, RemovedUnitsLeaveThePlayAtOnceAndAreDestroyedAtTheEndOfTheFrame) {
    auto view = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 4);
    // The view's own list empties at once, so the references are copied first to follow the units
    // to their destruction.
    std::vector<Eng::Ref<Unit>> all(view->Units().begin(), view->Units().end());
    counts->TakeAllFor(player());
    EXPECT_TRUE(view->Units().empty());
    for (const auto& unit : all) {
        // The reference still holds here, as the object lives until the frame ends, but it is
        // already inactive and so out of play.
        ASSERT_TRUE(unit);
        EXPECT_FALSE(unit->gameObject().activeInHierarchy());
    }
    world.harness.RunFrames(1);
    for (const auto& unit : all) EXPECT_FALSE(unit);
}

TEST_F(CharacterViewTest, AChangeOfZeroRemovesNothingAndTheOtherCrowdIsIgnored) {
    auto view = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 10);
    // Taking nothing is still announced, as a change of 0, so the view does get a call and must
    // remove no unit for it.
    counts->Take(player(), 0);
    counts->Take(bot(), 4);
    counts->Add(bot(), 20);
    EXPECT_EQ(view->Units().size(), 10u);
}

TEST_F(CharacterViewTest, AnEmptyCrowdGivenFiveSpawnsFive) {
    auto view = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 0);
    // The count is 10 while the view has no units, so this announces a fall of 10 to an empty
    // list. The view must get through that and still spawn for the rise that follows.
    counts->TakeAllFor(player());
    counts->Add(player(), 5);
    EXPECT_EQ(view->Units().size(), 5u);
}

TEST_F(CharacterViewTest, KilledUnitsAreRemovedFirstAndNeverMadeUpWithLiveOnes) {
    auto view = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 10);
    // Two of the player's units killed while their deaths count against the bot: they stay
    // listed, marked, until the player's count falls.
    Unit& first = *view->Units()[3];
    Unit& second = *view->Units()[7];
    // Init with the bot makes these deaths lower the bot's count. The player's count stays at 10,
    // so this view hears of no fall and keeps both units listed.
    first.Init(bot());
    second.Init(bot());
    first.KillUnit();
    second.KillUnit();
    ASSERT_EQ(view->Units().size(), 10u);
    counts->Take(player(), 3);
    // A fall of 3 meets two killed units, and only those two go: 10 - 2 = 8, not 7. No live unit
    // is removed to make up the third, although the player's count is now 7.
    ASSERT_EQ(view->Units().size(), 8u);
    for (const auto& unit : view->Units()) {
        EXPECT_NE(unit.Get(), &first);
        EXPECT_NE(unit.Get(), &second);
        EXPECT_FALSE(unit->IsKilled());
    }
}

TEST_F(CharacterViewTest, AKillTakesExactlyTheUnitThatDied) {
    auto view = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 10);
    Unit& dying = *view->Units()[5];
    // The death takes one from the unit's own crowd, 10 to 9, and that fall makes the view drop a
    // unit. Killed units go first, so it has to be this one; a random pick would usually hit
    // another.
    dying.KillUnit();
    EXPECT_EQ(counts->GetByType(CharacterType::Player), 9);
    ASSERT_EQ(view->Units().size(), 9u);
    for (const auto& unit : view->Units()) EXPECT_NE(unit.Get(), &dying);
}

TEST_F(CharacterViewTest, BothGroupCollidersFollowTheLastChangedCrowd) {
    auto mine = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 10);
    auto theirs = Testing::SpawnCrowd(world, bot(), {2, 0, 0}, 10);
    world.harness.RunFrames(1);  // the colliders listen from their start
    auto radius = [](const CharacterView& view) {
        return view.gameObject().GetComponent<CharacterCollider>()->sphereCollider->radius();
    };
    counts->Add(bot(), 30);
    // 10 + 30 = 40 bots give sqrt(40 / pi * 1.25), about 3.99. The player's collider takes that
    // radius too, though its own crowd is still 10.
    const float forBot = static_cast<float>(std::sqrt(40.0 / std::numbers::pi * 1.25));
    EXPECT_FLOAT_EQ(radius(*mine), forBot);
    EXPECT_FLOAT_EQ(radius(*theirs), forBot);
    counts->Take(player(), 6);
    // 10 - 6 = 4 players give about 1.26, and now the bot's collider shrinks with them.
    const float forPlayer = static_cast<float>(std::sqrt(4.0 / std::numbers::pi * 1.25));
    EXPECT_FLOAT_EQ(radius(*mine), forPlayer);
    EXPECT_FLOAT_EQ(radius(*theirs), forPlayer);
}

TEST_F(CharacterViewTest, TheLabelShowsItsOwnCrowdsCount) {
    auto mine = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 10);
    world.harness.RunFrames(1);
    const auto* label = mine->gameObject().GetComponent<UnitCounter>()->counter.Get();
    EXPECT_EQ(label->text(), "10");
    counts->Add(player(), 2);
    EXPECT_EQ(label->text(), "12");
    // The bot's count changes here, so a label that listened without checking the crowd would no
    // longer show 12.
    counts->Take(bot(), 5);
    EXPECT_EQ(label->text(), "12");
}

TEST_F(CharacterViewTest, TheLabelTurnsToTheMainCameraEveryFrame) {
    auto mine = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 3);
    Eng::GameObject& cameraObject = Eng::GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({-2.0f, 9.0f, -9.0f});
    cameraObject.transform().LookAt({-2.0f, 0.0f, 6.0f});
    // The label follows the main camera, so the new camera has to be marked as such before the
    // frame runs.
    cameraObject.AddComponent<Eng::Camera>().SetMain(true);
    world.harness.RunFrames(1);
    const auto& label = mine->gameObject().GetComponent<UnitCounter>()->counter->transform();
    // The label takes the camera's own direction instead of pointing at its position. Two unit
    // vectors that agree have a difference of almost zero length.
    EXPECT_LT(glm::length(label.forward() - cameraObject.transform().forward()), 1e-4f);
    cameraObject.transform().LookAt({0.0f, 0.0f, 0.0f});
    world.harness.RunFrames(1);
    EXPECT_LT(glm::length(label.forward() - cameraObject.transform().forward()), 1e-4f);
}

TEST_F(CharacterViewTest, ADestroyedViewStopsFollowingTheCount) {
    auto view = Testing::SpawnCrowd(world, player(), {-2, 0, 0}, 3);
    // Destroyed at once, not at the end of a frame, so the view is already gone when the counts
    // change below.
    Eng::DestroyImmediate(view->gameObject());
    counts->Add(player(), 5);
    counts->Take(player(), 2);
    // The store goes on without the view: 10 from the level, not the 3 spawned, then + 5 - 2 = 13.
    EXPECT_EQ(counts->GetByType(CharacterType::Player), 13);
}

}  // namespace
}  // namespace Halvren::Mobrush::Characters
