// Fights: two live units of opposite crowds that touch die together; units of one crowd never
// hurt each other; a dead unit's touch changes nothing.
#include "src/gameplay/fights/HitTrigger.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "tests/src/gameplay/support/CrowdFixture.h"

namespace Halvren::Mobrush::Fights {
namespace {

// Lets crowds of real units meet in the running world and compares the unit counts before and
// after. The fixture binds the crowds and readies a level that counts 10 units on each side; a
// test then spawns as many visible units as it needs and runs frames, or calls SolveCollision
// directly. The counts and the spawned units are separate, so a single spawned unit can die and
// take its count from 10 to 9.
class HitTriggerTest : public ::testing::Test {
protected:
    HitTriggerTest() {
        Testing::BindCrowds(world);
        world.UseLevel(10);
        world.container->Start();
        world.ReadyLevel();
        counts = world.container->Resolve<Characters::IUnitCountProvider>();
    }
    int Count(CharacterType type) const { return counts->GetByType(type); }

    Testing::GameplayWorld world;
    std::shared_ptr<Characters::IUnitCountProvider> counts;
};

TEST_F(HitTriggerTest, HitTriggersGoToTheirCrowdsLayerWhenTheyStart) {
    auto player = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 2);
    auto bot = Testing::SpawnCrowd(world, world.levels->level->Bot(), {2, 0, 0}, 2);
    auto* hit = player->Units()[0]->gameObject().GetComponentInChildren<HitTrigger>();
    // The collider stays off until the first frame, when the component starts and moves to its
    // crowd's layer. Switched on earlier, it could touch units while still on the wrong layer.
    EXPECT_FALSE(hit->trigger->enabled());
    world.harness.RunFrames(1);
    EXPECT_TRUE(hit->trigger->enabled());
    EXPECT_EQ(Eng::Layers::LayerToName(hit->gameObject().layer()), "PlayerHitTrigger");
    auto* other = bot->Units()[0]->gameObject().GetComponentInChildren<HitTrigger>();
    EXPECT_EQ(Eng::Layers::LayerToName(other->gameObject().layer()), "BotBitTrigger");
}

TEST_F(HitTriggerTest, UnitsOfTheSameCrowdPressTogetherWithoutHarm) {
    auto player = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 10);
    // Long enough for ten units to crowd against each other many times. Both the count and the
    // list of units are checked, as either could lose a unit without the other.
    world.harness.RunFrames(100);
    EXPECT_EQ(Count(CharacterType::Player), 10);
    EXPECT_EQ(player->Units().size(), 10u);
}

TEST_F(HitTriggerTest, OpposingUnitsThatTouchDieInPairs) {
    auto player = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 1);
    auto bot = Testing::SpawnCrowd(world, world.levels->level->Bot(), {2, 0, 0}, 1);
    world.harness.RunFrames(30);
    EXPECT_EQ(Count(CharacterType::Player), 10);  // far apart: nothing yet
    // Taken before the fight, because both lists are empty afterwards. A Ref turns false once its
    // object is destroyed, which proves the units are really gone.
    Eng::Ref<Characters::Unit> mine = player->Units()[0];
    Eng::Ref<Characters::Unit> theirs = bot->Units()[0];
    // Moves the bot's root so that its unit ends up 0.3 beside the player's, by taking off the
    // unit's own offset from the root. With the player's unit at x = -2 and an offset of 0.1, the
    // root goes to -1.8 and the unit to -1.7.
    bot->root->SetPosition(player->Units()[0]->transform().position() + Eng::Vec3(0.3f, 0.0f, 0.0f) -
                           (theirs->transform().position() - bot->root->position()));
    world.harness.RunFrames(3);
    EXPECT_EQ(Count(CharacterType::Player), 9);
    EXPECT_EQ(Count(CharacterType::Bot), 9);
    EXPECT_TRUE(player->Units().empty());
    EXPECT_TRUE(bot->Units().empty());
    EXPECT_FALSE(mine);
    EXPECT_FALSE(theirs);
}

TEST_F(HitTriggerTest, AContactWithAKilledUnitChangesNothing) {
    auto player = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 3);
    auto bot = Testing::SpawnCrowd(world, world.levels->level->Bot(), {2, 0, 0}, 3);
    Characters::Unit& dead = *bot->Units()[0];
    Characters::Unit& alive = *bot->Units()[1];
    Characters::Unit& mine = *player->Units()[0];
    dead.Init(world.levels->level->Player());  // its death counts against the other crowd: it stays listed
    dead.KillUnit();
    // Read after the kill, so the loss it caused is not mistaken for an effect of the contacts
    // below.
    const int playerCount = Count(CharacterType::Player), botCount = Count(CharacterType::Bot);
    // Both orders are tried, since either unit may be the one that reports the contact.
    HitTrigger::SolveCollision(mine, dead);
    HitTrigger::SolveCollision(dead, mine);
    EXPECT_EQ(Count(CharacterType::Player), playerCount);
    EXPECT_EQ(Count(CharacterType::Bot), botCount);
    EXPECT_FALSE(mine.IsKilled());
    // The counter-check: the same player unit against a living opponent does cost each side one,
    // so the contacts above had no effect because of the dead unit alone.
    HitTrigger::SolveCollision(mine, alive);
    EXPECT_EQ(Count(CharacterType::Player), playerCount - 1);
    EXPECT_EQ(Count(CharacterType::Bot), botCount - 1);
}

}  // namespace
}  // namespace Halvren::Mobrush::Fights
