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
    dead.Init(world.levels->level->Bot());
    dead.KillUnit();
    for (int i = 0; i < 3; ++i) view->Units()[i]->transform().SetPosition(places[i]);
    world.harness.RunFrames(1);  // the bodies follow their transforms at the next step

    applier.CalculateTargetRadius();
    applier.SetupArrays();
    const float radius = static_cast<float>(std::sqrt(2.0 * 4 / std::numbers::pi));
    EXPECT_FLOAT_EQ(applier.targetRadius(), radius);
    ASSERT_EQ(applier.results().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Eng::Vec3 at = view->Units()[i]->rb->position();
        EXPECT_NEAR(applier.results()[i].x, -at.x * 100.0f / radius, 1e-3f);
        EXPECT_NEAR(applier.results()[i].y, -at.z * 100.0f / radius, 1e-3f);
    }
}

TEST_F(UnitsForceApplierTest, PhysicsStepsGatherAScatteredCrowdAroundItsRoot) {
    auto view = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 10);
    for (std::size_t i = 0; i < view->Units().size(); ++i) {
        const float angle = static_cast<float>(i) * 0.6283f;
        view->Units()[i]->transform().SetPosition({-2.0f + 4.0f * std::cos(angle), 0.0f, 4.0f * std::sin(angle)});
    }
    world.harness.RunFrames(150);
    for (const auto& unit : view->Units()) {
        const Eng::Vec3 at = unit->transform().position();
        EXPECT_LT(std::hypot(at.x + 2.0f, at.z), 1.5f);
    }
}

TEST_F(UnitsForceApplierTest, ModelsTurnTheWayTheRootFaces) {
    auto view = Testing::SpawnCrowd(world, world.levels->level->Player(), {0, 0, 0}, 3);
    view->root->SetRotation(Eng::QuatFromEuler({0, 90, 0}));
    // Units spawned now come with no rotation of their own and are turned too.
    world.container->Resolve<IUnitCountProvider>()->Add(world.levels->level->Player(), 2);
    world.harness.RunFrames(1);
    ASSERT_EQ(view->Units().size(), 5u);
    for (const auto& unit : view->Units()) {
        const Eng::Vec3 forward = unit->model->forward();
        EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
        EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace Halvren::Mobrush::Characters
