// Noise-driven wandering: bounded, smooth, and following outside movement.
#include "src/sounds/WanderAround.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "src/sounds/PerlinNoise.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Sound {
namespace {

// Checks a smooth noise function and a component that moves its object about. The noise is sampled
// at many points for range, spread and small steps. The component is started, run frame by frame
// and measured against the position and rotation it wanders around. That centre follows when
// something else moves the object, and stopping leaves the object where it is.
TEST(PerlinNoise, StaysInTheUnitRangeAndIsSmooth) {
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        // x runs from -50 to about 224, so negative input is covered too, while y cycles through
        // 97 rows from 0 to 29.76.
        const float x = static_cast<float>(i) * 0.0137f - 50.0f;
        const float y = static_cast<float>(i % 97) * 0.31f;
        const float n = PerlinNoise(x, y);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        // A step of 0.001 moves the value by far less than the range.
        EXPECT_LT(std::abs(PerlinNoise(x + 0.001f, y) - n), 0.01f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.25f);  // it actually spans the range
    EXPECT_GT(hi, 0.75f);
    // Gradient noise is zero at whole-number coordinates, which lands in the middle of the 0 to 1
    // range.
    EXPECT_FLOAT_EQ(PerlinNoise(3.0f, 7.0f), 0.5f);
    EXPECT_EQ(PerlinNoise(1.25f, 5.5f), PerlinNoise(1.25f, 5.5f));
}

class WanderAroundTest : public ::testing::Test {
protected:
    WanderAroundTest() : object(Eng::GameObject::Create("cloud")) {
        object.transform().SetLocalPosition({10, 0, 0});
        wander = &object.AddComponent<WanderAround>();
        wander->TimeScale = 1.0f;
    }
    // Declared before object, because members are initialized in this order and the engine must
    // exist before Create runs in the constructor.
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& object;
    WanderAround* wander;
};

TEST_F(WanderAroundTest, MovesWithinItsAmplitudesAroundItsPlace) {
    wander->StartWandering();
    const Eng::Vec3 origin = wander->OriginalPosition();
    float travelled = 0.0f;
    Eng::Vec3 previous = object.transform().localPosition();
    for (int i = 0; i < 600; ++i) {
        harness.RunFrames(1);
        const Eng::Vec3 p = object.transform().localPosition();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::abs(p[axis] - origin[axis]), wander->TranslateAmplitude[axis] + 1e-5f);
        const Eng::Vec3 e = object.transform().localEulerAngles() - wander->OriginalRotation();
        for (int axis = 0; axis < 3; ++axis) {
            // An angle may come back as 359 where -1 is meant. The remainder brings the difference
            // into -180 to 180, so 359 turns into -1 and counts as one degree.
            const float d = std::remainder(e[axis], 360.0f);
            EXPECT_LE(std::abs(d), wander->RotateAmplitude[axis] + 1e-2f);
        }
        travelled += glm::length(p - previous);
        previous = p;
    }
    // An object standing still would pass the limits above, so the length of its path shows that
    // it really moved.
    EXPECT_GT(travelled, 0.1f);
}

TEST_F(WanderAroundTest, FollowsAnOutsideMoveInsteadOfPullingBack) {
    wander->StartWandering();
    harness.RunFrames(10);
    // Something else (a parent's follower, a tween) moves the object 50 units along x.
    object.transform().SetLocalPosition(object.transform().localPosition() + Eng::Vec3(50, 0, 0));
    harness.RunFrames(10);
    // The centre began at x = 10, so the move of 50 must carry it to 60. A component that kept its
    // old centre would pull the object back to about 10.
    EXPECT_NEAR(wander->OriginalPosition().x, 60.0f, 0.5f);
    EXPECT_NEAR(object.transform().localPosition().x, 60.0f, 0.5f);
}

TEST_F(WanderAroundTest, StandsStillUntilStartedAndAfterStopped) {
    harness.RunFrames(10);
    EXPECT_EQ(object.transform().localPosition(), Eng::Vec3(10, 0, 0));
    wander->StartWandering();
    harness.RunFrames(10);
    wander->StopWandering();
    // The object rests where wandering left it, and the exact comparison below allows no further
    // drift.
    const Eng::Vec3 stopped = object.transform().localPosition();
    harness.RunFrames(10);
    EXPECT_EQ(object.transform().localPosition(), stopped);
}

}  // namespace
}  // namespace Vorn::Sound
