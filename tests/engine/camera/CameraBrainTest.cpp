// The brain: priority and activation pick the camera, eased blends between them, blends that
// start from where the view is, follow and look-at targets, the lens.
#include "engine/camera/CameraBrain.h"

#include <gtest/gtest.h>

#include "engine/camera/RigNoise.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Sets up one object with a Camera and a CameraBrain, adds rig cameras with MakeRig and runs
// frames, after which the brain has chosen a rig and written the resulting view to its own
// transform. Output() reads that transform, so most checks compare it with a rig's position or a
// point on the way between two. The default blend is eased over 1 s, which is 60 harness frames,
// and the frame counts in the blend tests follow from that. The last test checks the blend curves
// alone, without an engine.
class CameraBrainTest : public ::testing::Test {
protected:
    CameraBrainTest() {
        GameObject& main = GameObject::Create("Main Camera");
        camera = &main.AddComponent<Camera>();
        brain = &main.AddComponent<CameraBrain>();
        brain->SetDefaultBlend({BlendCurve::EaseInOut, 1.0f});
    }
    // The rig goes live inside AddComponent and gets its priority right after, before a frame can
    // run. Rigs made with the default priority tie, so the one activated last wins.
    RigCamera& MakeRig(const std::string& name, Vec3 position, int priority = 10) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        RigCamera& rig = go.AddComponent<RigCamera>();
        rig.SetPriority(priority);
        return rig;
    }
    Vec3 Output() const { return brain->transform().position(); }

    // Members are built before the constructor body runs, so the engine is up when the body
    // creates the main camera. The two pointers below do not own their components.
    Testing::EngineHarness harness;  // 60 frames per virtual second
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, HighestPriorityWinsAndTiesGoToTheLastActivated) {
    RigCamera& low = MakeRig("low", {0, 1, 0}, 5);
    RigCamera& high = MakeRig("high", {0, 2, 0}, 20);
    harness.RunFrames(1);
    EXPECT_EQ(brain->activeCamera(), &high);
    EXPECT_FALSE(brain->IsBlending());  // the first camera is taken at once
    EXPECT_EQ(Output(), Vec3(0, 2, 0));
    // Raising the priority does not count as an activation, so low draws level with high but does
    // not overtake it.
    low.SetPriority(20);
    harness.RunFrames(1);
    EXPECT_EQ(brain->activeCamera(), &high);  // a tie: high went live after low
    // Off and on again makes low the latest activation, which decides the tie in its favour.
    low.gameObject().SetActive(false);
    low.gameObject().SetActive(true);
    harness.RunFrames(1);
    EXPECT_EQ(brain->activeCamera(), &low);
}

TEST_F(CameraBrainTest, BlendsOverItsTimeWithAnEaseInOutCurve) {
    RigCamera& home = MakeRig("home", {0, 0, 0});
    harness.RunFrames(1);
    // Same priority as home but activated later, so game would win even if home stayed on.
    // Switching home off leaves the brain a blend source that is no longer live.
    RigCamera& game = MakeRig("game", {10, 0, 0});
    home.gameObject().SetActive(false);
    harness.RunFrames(1);  // the switch: blend starts, 1/60 s in
    EXPECT_EQ(brain->activeCamera(), &game);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_LT(Output().x, 0.01f);  // eased: hardly moved yet
    // 1 + 29 frames are 0.5 s, where the eased weight is 0.5 and x is 5.
    harness.RunFrames(29);          // half way
    EXPECT_NEAR(Output().x, 5.0f, 0.05f);
    EXPECT_TRUE(brain->IsBlending());
    // 59 of 60 frames: the blend is still running, though the ease has all but stopped.
    harness.RunFrames(29);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_GT(Output().x, 9.99f);
    // The 60th frame completes the second, and the view must then equal the rig's position
    // exactly.
    harness.RunFrames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Output(), Vec3(10, 0, 0));
}

TEST_F(CameraBrainTest, ASwitchDuringABlendStartsFromTheCurrentView) {
    RigCamera& a = MakeRig("a", {0, 0, 0});
    harness.RunFrames(1);
    RigCamera& b = MakeRig("b", {10, 0, 0});
    a.gameObject().SetActive(false);
    harness.RunFrames(30);
    // Half way from a to b, so x is about 5. This point, not b's position, is where the next blend
    // must begin.
    const Vec3 midway = Output();
    MakeRig("c", {0, 0, 10});
    b.gameObject().SetActive(false);
    harness.RunFrames(1);
    EXPECT_NEAR(glm::length(Output() - midway), 0.0f, 0.05f);  // no jump
    // With the frame above this makes 61, one more than the blend to c needs.
    harness.RunFrames(60);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Output(), Vec3(0, 0, 10));
}

TEST_F(CameraBrainTest, AStillLiveCameraKeepsMovingWhileBlendedFrom) {
    GameObject& target = GameObject::Create("crowd");
    RigCamera& a = MakeRig("a", {0, 0, 0}, 10);
    a.SetFollow(&target.transform());
    a.SetFollowOffset({0, 0, 0});
    harness.RunFrames(1);
    MakeRig("b", {0, 0, 0}, 20);  // wins by priority; a stays live
    harness.RunFrames(1);
    // The target moves after the blend has begun, so a view frozen at the switch would stay at x =
    // 0.
    target.transform().SetPosition({4, 0, 0});
    harness.RunFrames(1);
    // Weight of b is still near 0: the view is where a is now, not where it was.
    EXPECT_NEAR(Output().x, 4.0f, 0.05f);
}

TEST_F(CameraBrainTest, CutBlendAndPausedTime) {
    MakeRig("a", {0, 0, 0});
    harness.RunFrames(1);
    // A cut ignores the 1 s given with it: one frame later the view is on b.
    brain->SetDefaultBlend({BlendCurve::Cut, 1.0f});
    RigCamera& b = MakeRig("b", {3, 0, 0});
    harness.RunFrames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Output(), Vec3(3, 0, 0));

    brain->SetDefaultBlend({BlendCurve::Linear, 1.0f});
    // The time scale is set through a static call, not on the harness, so the test puts it back to
    // 1 at its end.
    Time::SetTimeScale(0.0);
    MakeRig("c", {6, 0, 0});
    b.gameObject().SetActive(false);
    harness.RunFrames(120);
    EXPECT_TRUE(brain->IsBlending());  // a paused game holds the blend...
    brain->SetIgnoreTimeScale(true);    // ...unless told to blend on real time
    // The 120 paused frames added nothing, so the whole second is still to run: 60 frames and one
    // to spare.
    harness.RunFrames(61);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Output(), Vec3(6, 0, 0));
    Time::SetTimeScale(1.0);
}

TEST_F(CameraBrainTest, FollowsWithItsOffsetAndLooksAtItsTarget) {
    GameObject& crowd = GameObject::Create("crowd");
    crowd.transform().SetPosition({-2, 0, 5});
    RigCamera& rig = MakeRig("game", {0, 0, 0});
    rig.SetFollow(&crowd.transform());
    rig.SetLookAt(&crowd.transform());
    rig.SetFollowOffset({0, 9, -9});
    rig.SetFieldOfView(50.0f);
    harness.RunFrames(1);
    // Target (-2, 0, 5) plus offset (0, 9, -9) gives (-2, 9, -4). The way back to the target is
    // then (0, -9, 9), and a dot product of 1 means the view points along it.
    EXPECT_NEAR(glm::length(Output() - Vec3(-2, 9, -4)), 0.0f, 1e-4f);
    const Vec3 forward = brain->transform().forward();
    EXPECT_NEAR(glm::dot(forward, glm::normalize(Vec3(0, -9, 9))), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView(), 50.0f);
    // The target moves on: the camera follows in the same frame.
    crowd.transform().SetPosition({-2, 0, 15});
    harness.RunFrames(1);
    EXPECT_NEAR(Output().z, 6.0f, 1e-4f);
    // A dead target leaves the camera where it is.
    Destroy(crowd);
    // Destroy takes effect at the end of a frame, so the second frame is the one that runs without
    // the target.
    harness.RunFrames(2);
    EXPECT_NEAR(Output().z, 6.0f, 1e-4f);
}

TEST_F(CameraBrainTest, TargetSpaceOffsetTurnsWithTheTarget) {
    GameObject& crowd = GameObject::Create("crowd");
    crowd.transform().SetLocalEulerAngles({0, 90, 0});  // facing +X
    RigCamera& rig = MakeRig("game", {0, 0, 0});
    rig.SetFollow(&crowd.transform());
    rig.SetFollowOffsetSpace(FollowOffsetSpace::Target);
    // A yaw of 90 degrees turns the offset's -Z into -X, so (0, 1, -5) becomes (-5, 1, 0).
    rig.SetFollowOffset({0, 1, -5});  // behind it
    harness.RunFrames(1);
    EXPECT_NEAR(glm::length(Output() - Vec3(-5, 1, 0)), 0.0f, 1e-4f);
}

TEST_F(CameraBrainTest, DampingCatchesUpGradually) {
    GameObject& crowd = GameObject::Create("crowd");
    RigCamera& rig = MakeRig("game", {0, 0, 0});
    rig.SetFollow(&crowd.transform());
    rig.SetFollowOffset({0, 0, 0});
    rig.SetFollowDamping(0.5f);
    harness.RunFrames(1);
    EXPECT_EQ(Output(), Vec3(0, 0, 0));  // going live snaps
    crowd.transform().SetPosition({0, 0, 10});
    // 30 frames are 0.5 s, equal to the damping time, so z reaches 10 * (1 - 1/e), about 6.32.
    harness.RunFrames(30);  // one damping time: about 63 % of the way
    EXPECT_NEAR(Output().z, 10.0f * (1.0f - std::exp(-1.0f)), 0.05f);
}

TEST_F(CameraBrainTest, WithNoLiveCameraTheTransformIsLeftAlone) {
    brain->transform().SetPosition({1, 2, 3});
    harness.RunFrames(3);
    EXPECT_EQ(Output(), Vec3(1, 2, 3));
    EXPECT_EQ(brain->activeCamera(), nullptr);
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraBrainTest, NoiseShakesTheViewButNotTheRigCamera) {
    RigCamera& rig = MakeRig("game", {0, 5, 0});
    RigNoise& noise = rig.gameObject().AddComponent<RigNoise>();
    auto profile = std::make_shared<NoiseProfile>();
    // One octave on the x channel with amplitude 0.3, which is the bound checked in the loop.
    profile->position[0] = {{5.0f, 0.3f}};
    noise.SetProfile(profile);
    float largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        harness.RunFrames(1);
        largest = std::max(largest, std::abs(Output().x));
        EXPECT_EQ(rig.transform().position(), Vec3(0, 5, 0));
        EXPECT_LE(std::abs(Output().x), 0.3f + 1e-5f);
    }
    // The upper bound alone would also pass with no shake at all, so some movement is required
    // too.
    EXPECT_GT(largest, 0.01f);
    noise.SetAmplitudeGain(0.0f);
    harness.RunFrames(1);
    EXPECT_EQ(Output(), Vec3(0, 5, 0));
}

struct CurveCase {
    BlendCurve curve;
    float t;
    float expected;
};

TEST(BlendCurve, EndsMeetAndEaseInOutIsSymmetric) {
    // The rows also fix the edges: Cut is already 1 at t = 0, and Linear at t = 1.7 is held at 1.
    const CurveCase cases[] = {
        {BlendCurve::Linear, 0.3f, 0.3f},      {BlendCurve::EaseInOut, 0.0f, 0.0f},
        {BlendCurve::EaseInOut, 0.5f, 0.5f},   {BlendCurve::EaseInOut, 1.0f, 1.0f},
        {BlendCurve::EaseInOut, 0.25f, 0.0625f}, {BlendCurve::EaseIn, 0.5f, 0.125f},
        {BlendCurve::EaseOut, 0.5f, 0.875f},   {BlendCurve::Cut, 0.0f, 1.0f},
        {BlendCurve::Linear, 1.7f, 1.0f},
    };
    for (const CurveCase& c : cases) EXPECT_NEAR(EvaluateBlendCurve(c.curve, c.t), c.expected, 1e-6f);
    // Symmetry means the weights at t and 1 - t add up to 1. The second check wants a curve that
    // never falls, and its last step asks for a t just past 1.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
        EXPECT_NEAR(EvaluateBlendCurve(BlendCurve::EaseInOut, t) + EvaluateBlendCurve(BlendCurve::EaseInOut, 1 - t),
                    1.0f, 1e-5f);
        EXPECT_LE(EvaluateBlendCurve(BlendCurve::EaseInOut, t), EvaluateBlendCurve(BlendCurve::EaseInOut, t + 0.05f) + 1e-6f);
    }
}

}  // namespace
}  // namespace Eng
