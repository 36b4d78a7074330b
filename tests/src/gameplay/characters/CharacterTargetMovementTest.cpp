// The final rush: straight at the target at its speed, turned towards it over a second.
#include "src/gameplay/characters/CharacterTargetMovement.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Characters {
namespace {

class CharacterTargetMovementTest : public ::testing::Test {
protected:
    // The crowd starts at the origin with the target 6 away along x, so the expected times below
    // are this distance divided by the speed of 3.
    CharacterTargetMovementTest() {
        Eng::GameObject& crowd = Eng::GameObject::Create("crowd");
        root = &crowd.CreateChild("Root").transform();
        rush = &crowd.AddComponent<CharacterTargetMovement>();
        rush->root = *root;
        rush->speed = 3.0f;
        target = &Eng::GameObject::Create("target").transform();
        target->SetPosition({6.0f, 0.0f, 0.0f});
    }
    Testing::GameplayWorld world;
    Eng::Transform* root = nullptr;
    Eng::Transform* target = nullptr;
    CharacterTargetMovement* rush = nullptr;
};

TEST_F(CharacterTargetMovementTest, MovesAtItsSpeedAndEndsWithinAFinishDistance) {
    rush->EnableMovement(*target);
    // Each frame is 0.02 s, so a step covers 0.06; the tolerance of 0.07 allows one step more or
    // less.
    world.harness.RunFrames(50);  // 1 s at 3 per second
    EXPECT_NEAR(root->position().x, 3.0f, 0.07f);
    EXPECT_TRUE(rush->IsMoving());
    // The remaining 3 units take 1 s, or 50 frames; 60 leave room to arrive and stop.
    world.harness.RunFrames(60);
    EXPECT_FALSE(rush->IsMoving());
    EXPECT_LT(glm::length(target->position() - root->position()), 0.1f);
}

TEST_F(CharacterTargetMovementTest, TurnsTowardsTheFirstDirectionOverOneSecond) {
    rush->EnableMovement(*target);
    // initialTarget() holds the offset from root to target, here (6, 0, 0), not the target's
    // position.
    EXPECT_EQ(rush->initialTarget(), target->position() - root->position());
    world.harness.RunFrames(25);
    EXPECT_GT(root->forward().x, 0.2f);
    EXPECT_LT(root->forward().x, 0.99f);
    // With the first 25 frames this makes 55, or 1.1 s, just past the one-second turn.
    world.harness.RunFrames(30);
    EXPECT_NEAR(root->forward().x, 1.0f, 1e-4f);
}

TEST_F(CharacterTargetMovementTest, FollowsAMovingTargetAndStopsWhenDisabled) {
    rush->EnableMovement(*target);
    world.harness.RunFrames(10);
    target->SetPosition({0.0f, 0.0f, 6.0f});
    world.harness.RunFrames(10);
    EXPECT_GT(root->position().z, 0.2f);
    rush->DisableMovement();
    // Kept as a copy, so that the comparison is with the position at the stop and not with the
    // current one.
    const Eng::Vec3 stopped = root->position();
    world.harness.RunFrames(10);
    EXPECT_EQ(root->position(), stopped);
}

}  // namespace
}  // namespace Halvren::Mobrush::Characters
