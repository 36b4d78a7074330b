// A crowd's run: forward from the level start, stopped by its ending, and to a point.
#include "src/gameplay/characters/CharacterMovement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/src/gameplay/support/CrowdFixture.h"

namespace Halvren::Mobrush::Characters {
namespace {

// Runs a single player crowd of five units, with no area around it, and checks how its movement
// drives the root. The constructor spawns the crowd at x -2 and keeps its movement component, but
// leaves the level unstarted. The tests then start the level, step frames and read the root's
// position and the two speeds. Running to a point adds a sideways speed to the forward one, chosen
// so that x and z arrive together.
class CharacterMovementTest : public ::testing::Test {
protected:
    CharacterMovementTest() {
        Testing::BindCrowds(world);
        world.UseLevel(5);
        world.container->Start();
        world.ReadyLevel();
        view = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 5);
        movement = view->characterMovement.Get();
        world.harness.RunFrames(1);
    }
    Eng::Vec3 RootAt() const { return view->root->position(); }

    Testing::GameplayWorld world;
    Eng::Ref<CharacterView> view;
    CharacterMovement* movement = nullptr;
};

TEST_F(CharacterMovementTest, RunsForwardAtItsSpeedFromTheLevelStartUntilItsEnding) {
    world.harness.RunFrames(10);
    EXPECT_FLOAT_EQ(RootAt().z, 0.0f);
    world.StartLevel();
    world.harness.RunFrames(50);  // one second of physics steps
    // 2 per second for one second. The ten frames before the start add nothing, and neither do the
    // twenty after the ending.
    EXPECT_NEAR(RootAt().z, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(RootAt().x, -2.0f);
    // The units come along.
    for (const auto& unit : view->Units()) EXPECT_GT(unit->transform().position().z, 0.8f);
    world.bus->Fire<LevelBased::LevelEnding>();
    world.harness.RunFrames(20);
    EXPECT_NEAR(RootAt().z, 2.0f, 1e-3f);
}

TEST_F(CharacterMovementTest, DragsAreStoredAndNeverSteer) {
    world.StartLevel();
    movement->Move({30.0f, -4.0f, 0.0f});
    world.harness.RunFrames(10);
    EXPECT_EQ(movement->delta(), Eng::Vec3(30.0f, -4.0f, 0.0f));
    EXPECT_FLOAT_EQ(RootAt().x, -2.0f);
}

TEST_F(CharacterMovementTest, SlowDownAndResumeScaleTheForwardSpeed) {
    movement->SlowDownMove(0.25f);
    // 2 x 0.25 = 0.5. Resuming brings back the full 2, so a slowdown leaves no trace.
    EXPECT_FLOAT_EQ(movement->verticalSpeed(), 0.5f);
    movement->ResumeMove();
    EXPECT_FLOAT_EQ(movement->verticalSpeed(), 2.0f);
    movement->Stop();
    EXPECT_FLOAT_EQ(movement->verticalSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(movement->horizontalSpeed(), 0.0f);
}

TEST_F(CharacterMovementTest, RunsToAPointKeepingItsForwardSpeedAndStopsThere) {
    Eng::GameObject& end = Eng::GameObject::Create("end");
    end.transform().SetPosition({-1.0f, 0.0f, 4.0f});
    world.StartLevel();
    int arrivals = 0;
    CharacterView* arrived = nullptr;
    view->MoveToPoint(end.transform(), [&](CharacterView& v) {
        ++arrivals;
        arrived = &v;
    });
    // 1 of x over 4 of z at 2 per second: 0.5 per second sideways.
    EXPECT_FLOAT_EQ(movement->horizontalSpeed(), 0.5f);
    // The 4 units of z take about two seconds at 2 per second, well within the 200 frames allowed.
    ASSERT_TRUE(world.harness.RunUntil([&] { return arrivals > 0; }, 200));
    EXPECT_EQ(arrived, view.Get());
    EXPECT_LT(std::abs(RootAt().z - 4.0f), 0.1f);
    EXPECT_NEAR(RootAt().x, -1.0f, 0.05f);
    EXPECT_FLOAT_EQ(movement->verticalSpeed(), 0.0f);
    world.harness.RunFrames(20);
    // Frames after the arrival must neither call back a second time nor move the crowd on.
    EXPECT_EQ(arrivals, 1);
    EXPECT_LT(std::abs(RootAt().z - 4.0f), 0.1f);
}

TEST_F(CharacterMovementTest, ACrowdThatPassedThePointInOneLongFrameStopsAtOnce) {
    Eng::GameObject& end = Eng::GameObject::Create("end");
    // Half a second at 2 per second covers about 1, so the crowd jumps over 0.3 and is never seen
    // close to it. Arrival has to be told by having passed the point, not just by being near it.
    end.transform().SetPosition({-2.0f, 0.0f, 0.3f});
    world.StartLevel();
    int arrivals = 0;
    view->MoveToPoint(end.transform(), [&](CharacterView&) { ++arrivals; });
    world.harness.AdvanceSeconds(0.5);  // a long frame: several steps, well past the point
    // Makes sure that the long frame really overshot; without that the test would show no more
    // than an ordinary arrival.
    EXPECT_GT(RootAt().z, 0.5f);
    world.harness.RunFrames(1);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(movement->verticalSpeed(), 0.0f);
}

TEST_F(CharacterMovementTest, HorizontalSpeedIsZeroWhereItWouldNotBeAFiniteNumber) {
    Eng::GameObject& level = Eng::GameObject::Create("level");
    level.transform().SetPosition({3.0f, 0.0f, 0.0f});
    world.StartLevel();
    // The crowd and the target are both at z 0, so no time is left to cover the 5 of x from -2 to
    // 3, and dividing by it would give no finite speed.
    EXPECT_FLOAT_EQ(movement->GetHorizontalSpeed(level.transform()), 0.0f);  // already level with it
    movement->Stop();
    Eng::GameObject& ahead = Eng::GameObject::Create("ahead");
    ahead.transform().SetPosition({3.0f, 0.0f, 5.0f});
    // Here 5 of z lie ahead, but a stopped crowd never covers them, so there is no arrival time to
    // spread the sideways distance over.
    EXPECT_FLOAT_EQ(movement->GetHorizontalSpeed(ahead.transform()), 0.0f);  // not moving
}

}  // namespace
}  // namespace Halvren::Mobrush::Characters
