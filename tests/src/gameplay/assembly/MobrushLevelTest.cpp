// Putting a level together: the level view of the placed area, and both crowds spawned at
// their placeholders with the level's initial units.
#include "src/gameplay/assembly/MobrushLevel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/src/gameplay/support/AreaFixture.h"

namespace Halvren::Mobrush::Assembly {
namespace {

// Checks how a placed area becomes a level with two crowds. The first test shows that the view
// provider finds nothing until an area is placed, then reads the spawned crowds, their units and
// their parents. The second prepares an area while no level is in use and expects an exception and
// no player crowd.
TEST(MobrushLevel, PreparingSpawnsBothCrowdsAtTheirPlaceholders) {
    Testing::GameplayWorld world;
    Testing::BindCrowds(world);
    auto areas = Testing::BindAssembly(world);
    world.UseLevel(12);
    world.container->Start();
    auto views = world.container->Resolve<ILevelViewProvider>();
    views->FindLevelView();
    EXPECT_FALSE(views->Level());

    MobrushLevel& level = Testing::PlaceArea(world, *areas, {});
    EXPECT_EQ(views->Level().Get(), &level);
    ASSERT_TRUE(level.Player());
    ASSERT_TRUE(level.Bot());
    ASSERT_EQ(level.Characters().size(), 2u);
    // The order is part of what is checked: the player's crowd comes first and the bot's second.
    EXPECT_EQ(level.Characters()[0], level.Player());
    EXPECT_EQ(level.Characters()[1], level.Bot());
    EXPECT_EQ(level.Player()->character(), world.levels->level->Player());
    EXPECT_EQ(level.Bot()->character()->Type(), CharacterType::Bot);
    EXPECT_EQ(level.Player()->Units().size(), 12u);
    EXPECT_EQ(level.Bot()->Units().size(), 12u);
    EXPECT_EQ(level.Player()->transform().parent(), level.playerPlaceholder.Get());
    for (const auto& unit : level.Bot()->Units()) {
        const Eng::Vec3 at = unit->transform().position();
        // The distance on the ground from x 2, z 0, where the bot's crowd is spawned; each unit
        // has to stand within 1 of it.
        EXPECT_LE(std::hypot(at.x - 2.0f, at.z), 1.0f);
        EXPECT_EQ(unit->MaterialColor(), Testing::kBotRed);
    }
}

TEST(MobrushLevel, WithoutACurrentLevelNothingIsSpawned) {
    Testing::GameplayWorld world;
    Testing::BindCrowds(world);
    auto areas = Testing::BindAssembly(world);
    world.container->Start();
    Eng::Templates::Register("Test/Gameplay/Area", [](Eng::GameObject& root) { Testing::BuildArea(root, {}); });
    // Instantiated straight from the template, with no UseLevel before it, which leaves the call
    // to Prepare, and the std::logic_error it throws, to the test.
    MobrushLevel& level = *Eng::Instantiate("Test/Gameplay/Area").GetComponent<MobrushLevel>();
    EXPECT_THROW(level.Prepare(), std::logic_error);
    EXPECT_FALSE(level.Player());
}

}  // namespace
}  // namespace Halvren::Mobrush::Assembly
