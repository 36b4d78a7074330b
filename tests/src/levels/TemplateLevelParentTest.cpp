// Placing levels' areas: kept while unplayed, replaced once played, and made available.
#include "src/levels/TemplateLevelParent.h"

#include <gtest/gtest.h>

#include "tests/src/levels/LevelWorld.h"

namespace Halvren::LevelBased {
namespace {

// Exercises area placement inside a full LevelWorld: levels come from the provider, SetLevel puts
// their area under the parent, and LevelStarted marks that area as used. An unused area is kept
// for a level with the same area id; a used one is replaced, with the old object lingering until
// the frame ends. Tests therefore compare instances by address and run a frame before counting
// children.
class TemplateLevelParentTest : public ::testing::Test {
protected:
    std::shared_ptr<const LevelBased::Level> LevelOf(int n) { return world.provider().GetLevelByNumber(n); }
    TemplateLevelParent& parent() { return world.parent(); }

    Testing::LevelWorld world;
};

TEST_F(TemplateLevelParentTest, MakesItselfAvailableAndPlacesTheAreaInjected) {
    // The component comes from the scene, which is created after the container has started, yet
    // resolving its type gives this very object.
    EXPECT_EQ(world.container->Resolve<TemplateLevelParent>().Get(), &parent());
    EXPECT_EQ(parent().AreaInstance(), nullptr);
    parent().SetLevel(*LevelOf(1));
    AreaTemplate* area = parent().AreaInstance();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->AreaId(), "meadow");
    EXPECT_EQ(area->gameObject().parent(), &parent().gameObject());
    // Exactly one: the area is injected when it is created, and SetLevel must not add a second
    // pass.
    EXPECT_EQ(area->GetComponent<Testing::InjectedMarker>()->injections, 1);
    EXPECT_TRUE(area->gameObject().activeInHierarchy());
}

TEST_F(TemplateLevelParentTest, KeepsAnUnplayedAreaOfTheSameIdAndReplacesAPlayedOne) {
    parent().SetLevel(*LevelOf(1));
    AreaTemplate* first = parent().AreaInstance();
    parent().SetLevel(*LevelOf(2));  // another level on the same area, not played yet
    EXPECT_EQ(parent().AreaInstance(), first);

    world.Fire(LevelStarted{});
    EXPECT_TRUE(parent().IsAreaInstanceUsed());
    // A Ref can tell when its object is gone. The raw pointer can't, so from here on it serves for
    // comparing addresses only.
    Eng::Ref<AreaTemplate> old(first);
    parent().SetLevel(*LevelOf(2));
    EXPECT_NE(parent().AreaInstance(), first);
    EXPECT_FALSE(parent().IsAreaInstanceUsed());
    // The played area goes at the end of the frame; until then both are there.
    EXPECT_TRUE(old.IsAlive());
    world.harness.RunFrames(1);
    EXPECT_FALSE(old.IsAlive());
    EXPECT_EQ(parent().gameObject().childCount(), 1u);

    parent().SetLevel(*LevelOf(3));  // another area
    // Stops the test before the next check would dereference a null area.
    ASSERT_NE(parent().AreaInstance(), nullptr);
    EXPECT_EQ(parent().AreaInstance()->AreaId(), "field");
}

TEST_F(TemplateLevelParentTest, ForcedRecreationReplacesOnEverySetLevel) {
    // The flag overrides the reuse rule: both calls ask for the same unplayed level and the area
    // is still replaced.
    parent().forceRecreateLevel = true;
    parent().SetLevel(*LevelOf(1));
    AreaTemplate* first = parent().AreaInstance();
    parent().SetLevel(*LevelOf(1));
    EXPECT_NE(parent().AreaInstance(), first);
}

}  // namespace
}  // namespace Halvren::LevelBased
