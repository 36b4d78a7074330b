// Keeping a crowd together: the pull of each live unit and the radius that scales it.
#include "src/gameplay/characters/UnitsForceApplier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/src/gameplay/support/CrowdFixture.h"

namespace Halvren::Mobrush::Characters {
namespace {

class UnitsForceApplierTest : public ::testing::Test {
protected:
    UnitsForceApplierTest() {
        Testing::BindCrowds(world);
        world.UseLevel(10);
        world.container->Start();
        world.ReadyLevel();
    }
    Testing::GameplayWorld world;
};

TEST_F(UnitsForceApplierTest, PullGrowsWithTheDistanceAndWeakensWithTheCrowdDeadUnitsIncluded) {
    auto view = Testing::SpawnCrowd(world, world.levels->level->Player(), {0, 0, 0}, 4);
    auto& applier = *view->unitsForceApplier;
    // Three units where the test puts them; the fourth is killed (but stays listed) by
    // counting its death against the other crowd.
    const Eng::Vec3 places[] = {{1, 0, 0}, {0, 0, -2}, {-0.5f, 0, 0.5f}};
    for (int i = 0; i < 3; ++i) view->Units()[i]->transform().SetPosition(places[i]);
    world.harness.RunFrames(1);
    Unit& dead = *view->Units()[3];
    // Without this the death would lower the player's count, and the view would drop the unit from
    // the list.
    dead.Init(world.levels->level->Bot());
    dead.KillUnit();
    // The frame above has already pulled the units, so they are put back in their places.
    for (int i = 0; i < 3; ++i) view->Units()[i]->transform().SetPosition(places[i]);
    world.harness.RunFrames(1);  // the bodies follow their transforms at the next step

    // The radius has to be set first, because the pulls are divided by it.
    applier.CalculateTargetRadius();
    applier.SetupArrays();
    // All 4 listed units count, the dead one included: sqrt(8 / pi) is about 1.596. Only the 3
    // live ones get a result.
    const float radius = static_cast<float>(std::sqrt(2.0 * 4 / std::numbers::pi));
    EXPECT_FLOAT_EQ(applier.targetRadius(), radius);
    ASSERT_EQ(applier.results().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Read from the body, since the last frame may have moved it off the place given above.
        const Eng::Vec3 at = view->Units()[i]->rb->position();
        // The pull points back to the root at the origin: a unit at x = 1 gets -100 / 1.596, about
        // -62.7. The result is two-dimensional, and its y holds the pull along world z.
        EXPECT_NEAR(applier.results()[i].x, -at.x * 100.0f / radius, 1e-3f);
        EXPECT_NEAR(applier.results()[i].y, -at.z * 100.0f / radius, 1e-3f);
    }
}

TEST_F(UnitsForceApplierTest, PhysicsStepsGatherAScatteredCrowdAroundItsRoot) {
    auto view = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 10);
    for (std::size_t i = 0; i < view->Units().size(); ++i) {
        // 0.6283 is about a tenth of a full circle, so the ten units stand evenly on a ring of
        // radius 4 around the root at x = -2.
        const float angle = static_cast<float>(i) * 0.6283f;
        view->Units()[i]->transform().SetPosition({-2.0f + 4.0f * std::cos(angle), 0.0f, 4.0f * std::sin(angle)});
    }
    // 150 frames are 3 s, in which each unit must come from 4 away to within 1.5.
    world.harness.RunFrames(150);
    for (const auto& unit : view->Units()) {
        const Eng::Vec3 at = unit->transform().position();
        EXPECT_LT(std::hypot(at.x + 2.0f, at.z), 1.5f);
    }
}

TEST_F(UnitsForceApplierTest, ModelsTurnTheWayTheRootFaces) {
    auto view = Testing::SpawnCrowd(world, world.levels->level->Player(), {0, 0, 0}, 3);
    // A yaw of 90 degrees turns forward from z to x, which is the direction checked below.
    view->root->SetRotation(Eng::QuatFromEuler({0, 90, 0}));
    // Units spawned now come with no rotation of their own and are turned too.
    world.container->Resolve<IUnitCountProvider>()->Add(world.levels->level->Player(), 2);
    // One frame has to be enough: the models take the root's facing at once, without a gradual
    // turn.
    world.harness.RunFrames(1);
    ASSERT_EQ(view->Units().size(), 5u);
    for (const auto& unit : view->Units()) {
        const Eng::Vec3 forward = unit->model->forward();
        EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
        EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    }
}

TEST_F(UnitsForceApplierTest, APhysicsStepPullsEachLiveUnitAsSetupArraysWould) {
    auto view = Testing::SpawnCrowd(world, world.levels->level->Player(), {0, 0, 0}, 4);
    auto& applier = *view->unitsForceApplier;
    const Eng::Vec3 places[] = {{1, 0, 0}, {0, 0, -2}, {-0.5f, 0, 0.5f}, {2, 0, 2}};
    for (int i = 0; i < 4; ++i) view->Units()[i]->transform().SetPosition(places[i]);
    world.harness.RunFrames(1);
    // The unit killed is the second of four, not the last, so the results must close the gap:
    // three entries, in list order, for units 0, 2 and 3.
    Unit& dead = *view->Units()[1];
    dead.Init(world.levels->level->Bot());
    dead.KillUnit();  // listed, but pulled no more

    applier.CalculateTargetRadius();
    applier.SetupArrays();
    // A copy, because FixedUpdate fills the applier's own results anew.
    const std::vector<Eng::Vec2> expected = applier.results();
    ASSERT_EQ(expected.size(), 3u);
    // Called directly and not through a frame, so no body moves between the two calculations and
    // the values can be compared exactly.
    applier.FixedUpdate();
    ASSERT_EQ(applier.results().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(applier.results()[i].x, expected[i].x) << i;
        EXPECT_EQ(applier.results()[i].y, expected[i].y) << i;
    }
}

// Whatever a frame did to the list (units added, removed, both) and to the root's facing, every
// listed model ends it facing the way the root does.
TEST_F(UnitsForceApplierTest, ModelsOfACrowdThatChangesFaceTheRootAfterEveryFrame) {
    // One frame's worth of changes. The add comes before the take, and yaw is the root's absolute
    // angle, not a further turn. `what` names the step in a failure message.
    struct Step {
        const char* what;
        int add;
        int take;
        float yaw;
    };
    // The steps build on each other, so the crowd goes 6, 6, 9, 7, 6, 6, 8, 8, 5. The player's
    // count starts at 10 and stays above what is taken, so no take is cut short.
    const Step steps[] = {
        {"first frame", 0, 0, 90.0f},   {"units added", 3, 0, 90.0f},     {"units taken", 0, 2, 90.0f},
        {"added and taken", 4, 5, 90.0f}, {"turned only", 0, 0, -45.0f}, {"turned and added", 2, 0, 180.0f},
        {"nothing", 0, 0, 180.0f},      {"taken, then turned", 0, 3, 10.0f},
    };
    auto view = Testing::SpawnCrowd(world, world.levels->level->Player(), {0, 0, 0}, 6);
    auto counts = world.container->Resolve<IUnitCountProvider>();
    for (const Step& step : steps) {
        // Zero is skipped because even a change of 0 is announced; the step "nothing" must reach
        // the view without any call.
        if (step.add > 0) counts->Add(world.levels->level->Player(), step.add);
        if (step.take > 0) counts->Take(world.levels->level->Player(), step.take);
        // Turned after the units were added and taken, so new models have to take up a facing set
        // after they were spawned.
        view->root->SetRotation(Eng::QuatFromEuler({0, step.yaw, 0}));
        world.harness.RunFrames(1);
        const Eng::Vec3 facing = view->root->forward();
        for (const auto& unit : view->Units()) {
            const Eng::Vec3 forward = unit->model->forward();
            EXPECT_NEAR(forward.x, facing.x, 1e-4f) << step.what;
            EXPECT_NEAR(forward.z, facing.z, 1e-4f) << step.what;
        }
    }
}

}  // namespace
}  // namespace Halvren::Mobrush::Characters
