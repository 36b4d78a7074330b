// The home camera's idle drift: from rest, within its amplitudes, added to the rig's pose.
#include "engine/camera/RigDrift.h"

#include <gtest/gtest.h>

#include "engine/camera/RigCamera.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Checks the idle drift in two ways: stepped by hand through Advance, and as part of the pose a
// RigCamera reports. No engine frames run here; the harness provides the engine, and the tests
// pass the time steps themselves.
TEST(RigDrift, StartsAtRestEasesInAndStaysWithinItsAmplitudes) {
    Testing::EngineHarness harness;
    GameObject& go = GameObject::Create("Cam");
    RigDrift& drift = go.AddComponent<RigDrift>();
    drift.Advance(0.0f);
    EXPECT_EQ(drift.positionOffset(), Vec3(0.0f));
    Vec3 most(0.0f);
    // 3600 steps of 1/60 s make the minute.
    for (int i = 0; i < 60 * 60; ++i) {
        drift.Advance(1.0f / 60.0f);
        most = glm::max(most, glm::abs(drift.positionOffset()));
        ASSERT_LE(std::abs(drift.rotationOffset().y), drift.rotationAmplitude.y + 1e-4f);
    }
    // A minute of drift visits most of its range on every axis, never beyond it.
    for (int a = 0; a < 3; ++a) {
        EXPECT_LE(most[a], drift.positionAmplitude[a] + 1e-4f) << a;
        EXPECT_GT(most[a], drift.positionAmplitude[a] * 0.8f) << a;
    }
}

TEST(RigDrift, TheRigCameraReportsItsPoseWithTheDriftAdded) {
    Testing::EngineHarness harness;
    GameObject& go = GameObject::Create("Cam");
    go.transform().SetPosition({0.0f, 10.0f, -10.0f});
    RigCamera& rig = go.AddComponent<RigCamera>();
    RigDrift& drift = go.AddComponent<RigDrift>();
    // Without an ease-in the drift has its full size at once, so 40 steps are enough to see it.
    drift.easeIn = 0.0f;
    // Nothing calls Advance here: UpdateState has to move the drift on.
    for (int i = 0; i < 40; ++i) rig.UpdateState(1.0f / 60.0f);
    const Vec3 offset = rig.state().position - go.transform().position();
    EXPECT_GT(glm::length(offset), 0.05f);
    // Lengths are compared, so the check does not depend on the direction in which the offset is
    // applied.
    EXPECT_NEAR(glm::length(offset), glm::length(drift.positionOffset()), 1e-4f);
    drift.SetEnabled(false);
    rig.UpdateState(1.0f / 60.0f);
    EXPECT_NEAR(glm::length(rig.state().position - go.transform().position()), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace Eng
