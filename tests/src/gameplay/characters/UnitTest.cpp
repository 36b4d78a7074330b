// A unit's life: its collider grows in, it is coloured for its crowd, it starts running with
// the level, and its death listeners run when it is destroyed.
#include "src/gameplay/characters/Unit.h"

#include <gtest/gtest.h>

#include "src/core/tools/SequenceExtensions.h"
#include "tests/src/gameplay/support/CrowdFixture.h"

namespace Halvren::Mobrush::Characters {
namespace {

class UnitTest : public ::testing::Test {
protected:
    UnitTest() {
        Testing::BindCrowds(world);
        world.UseLevel(5);
        world.container->Start();
        world.ReadyLevel();
    }
    // Each unit gets a parent of its own and is made a player unit. No frame is run here, so a
    // test sees the unit as it is before its first one.
    Eng::Ref<Unit> MakeUnit() {
        auto unit = world.container->Resolve<IUnitFactory>()->CreateUnit(Eng::GameObject::Create("parent").transform());
        unit->Init(world.levels->level->Player());
        return unit;
    }

    Testing::GameplayWorld world;
};

TEST_F(UnitTest, ColliderGetsARandomScaleAndGrowsFromZeroToItsRadiusInHalfASecond) {
    std::vector<Eng::Ref<Unit>> units;
    for (int i = 0; i < 40; ++i) units.push_back(MakeUnit());
    // Both start outside the range of 0.9 to 1.1, on the far side, so the first unit replaces
    // them.
    float smallest = 2.0f, largest = 0.0f;
    for (const auto& unit : units) {
        const float scale = unit->sphereCollider->transform().localScale().x;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
        // No frame has run yet, so the growth is still at its beginning.
        EXPECT_FLOAT_EQ(unit->sphereCollider->radius(), 0.0f);
        EXPECT_EQ(unit->rb->centerOfMass(), unit->centerOfMass);
    }
    EXPECT_GE(smallest, 0.9f);
    EXPECT_LE(largest, 1.1f);
    // The widest possible spread is 1.1 - 0.9 = 0.2, with a little slack for float rounding. The
    // lower bound shows that the scales really vary: to miss it, all 40 would have to fall within
    // half of the range.
    EXPECT_LT(largest - smallest, 0.2f + 1e-6f);
    EXPECT_GT(largest - smallest, 0.1f);
    world.harness.RunFrames(10);  // 0.2 s
    const float halfway = units.front()->sphereCollider->radius();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, Unit::kColliderRadius);
    // 10 + 16 = 26 frames are 0.52 s, just past the half second, and the radius must have stopped
    // at its full value.
    world.harness.RunFrames(16);
    for (const auto& unit : units) EXPECT_FLOAT_EQ(unit->sphereCollider->radius(), Unit::kColliderRadius);
}

TEST_F(UnitTest, DeathListenersRunWhenTheUnitIsDestroyed) {
    auto unit = MakeUnit();
    int deaths = 0;
    unit->OnDeath().Add([&] { ++deaths; });
    // Destruction waits for the end of the frame, and the listeners run with it, not with this
    // call.
    Eng::Destroy(unit->gameObject());
    EXPECT_EQ(deaths, 0);
    world.harness.RunFrames(1);
    EXPECT_EQ(deaths, 1);
}

TEST_F(UnitTest, AUnitOfACrowdWithoutAColourCannotBeMade) {
    world.WriteSettings("ColorSettingsData", R"({"Colors": [{"characterType": "Bot", "unitColor": {"r": 1, "g": 0, "b": 0}}]})");
    // The container has already started, so the settings have to be loaded again to pick up the
    // file just written.
    world.container->Resolve<ColorSettings>()->Initialize();
    Eng::GameObject& parent = Eng::GameObject::Create("parent");
    auto provider = world.container->Resolve<IUnitProvider>();
    // There is no colour for the player, so the call throws instead of handing out units without
    // one.
    EXPECT_THROW(provider->GetUnits(parent.transform(), 3, world.levels->level->Player()), Vorn::Core::NoMatchingElement);
    world.harness.RunFrames(1);
    // After a frame, which completes any pending destruction, no half-made unit may be left under
    // the parent.
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_EQ(provider->GetUnits(parent.transform(), 2, world.levels->level->Bot()).size(), 2u);
}

TEST_F(UnitTest, AUnitMadeBeforeTheLevelStartsWaitsForItAndOneMadeAfterRunsAtOnce) {
    auto early = MakeUnit();
    // This frame gives the unit its start. The level has not started, so it stands still with its
    // stride at 0.
    world.harness.RunFrames(1);
    auto* earlyRun = early->gameObject().GetComponent<UnitAnimator>();
    EXPECT_FALSE(earlyRun->IsRunning());
    EXPECT_EQ(earlyRun->runner->runPhase(), 0.0f);
    world.StartLevel();
    EXPECT_TRUE(earlyRun->IsRunning());

    auto late = MakeUnit();
    auto* lateRun = late->gameObject().GetComponent<UnitAnimator>();
    EXPECT_FALSE(lateRun->IsRunning());  // from its start on
    // Counted after the late unit is made but before its start. The number must not grow in the
    // frame below: the level is already running, so the unit runs at once and has no need to wait
    // for the event.
    const std::size_t subscribers = world.bus->SubscriberCount<LevelBased::LevelStarted>();
    world.harness.RunFrames(1);
    EXPECT_TRUE(lateRun->IsRunning());
    EXPECT_EQ(world.bus->SubscriberCount<LevelBased::LevelStarted>(), subscribers);
    // A crowd moves as one: each unit starts at its own point of the stride, or all would
    // step in time.
    EXPECT_NE(earlyRun->runner->runPhase(), lateRun->runner->runPhase());
}

}  // namespace
}  // namespace Halvren::Mobrush::Characters
