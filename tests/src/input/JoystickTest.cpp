// The virtual joystick from scripted drags: clamping, the dead zone, start, end and disabling.
#include "src/input/Joystick.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "src/input/InputProvider.h"
#include "tests/engine/input/InputHarness.h"

namespace Halvren::Input {
namespace {

using Eng::Vec2;

// Drives a Joystick through a real InputProvider with scripted touches and checks the vectors,
// positions and start and end counts that come out. SetUp initialises the provider before the
// stick, which follows its drag events, and then attaches the counters. Drag leaves the touch
// down, so a test that wants an end must release it or disable the stick. A reported vector is the
// offset from the start divided by the size, cut to length 1 and zero inside the threshold.
class JoystickTest : public testing::Test {
protected:
    void SetUp() override {
        provider->Initialize();
        joystick.SetSize(100.0f);
        joystick.SetThreshold(10.0f);
        joystick.Initialize();
        joystick.OnStart().Add([this] { ++starts; });
        joystick.OnEnd().Add([this] { ++ends; });
        joystick.OnDrag().Add([this](Vec2 v) { reported.push_back(v); });
    }

    void Drag(Vec2 from, Vec2 to) {
        harness.touch().FeedTouchBegan(1, from);
        // The press needs its own frame, so that the drag starts at from and the move becomes a
        // separate step.
        harness.RunFrames(1);
        harness.touch().FeedTouchMoved(1, to);
        harness.RunFrames(1);
    }

    Eng::Testing::InputHarness harness;
    std::shared_ptr<InputProvider> provider = std::make_shared<InputProvider>();
    Joystick joystick{provider};
    int starts = 0;
    int ends = 0;
    std::vector<Vec2> reported;
};

struct StickCase {
    const char* label;
    Vec2 to;
    Vec2 expected;
};

class JoystickReports : public JoystickTest, public testing::WithParamInterface<StickCase> {};

TEST_P(JoystickReports, AVectorOfLengthZeroToOne) {
    Drag({500, 500}, GetParam().to);
    // The press itself reports nothing; the single entry comes from the move.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0].x, GetParam().expected.x, 1e-5);
    EXPECT_NEAR(reported[0].y, GetParam().expected.y, 1e-5);
    EXPECT_LE(glm::length(joystick.Position() - joystick.StartPosition()), 100.0f + 1e-3f);
}

// With size 100, the diagonal offset (-200, -200) is about 283 long and is cut to length 1, or
// -0.7071 on each axis, while (0, 50) gives 0.5. The offset (5, 5) is about 7.07 long, below the
// threshold of 10. An offset of exactly 10 still counts as inside. A zero vector is reported too,
// not dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickReports,
    testing::Values(StickCase{"ThreeSizesLongIsFullTilt", {800, 500}, {1, 0}},
                    StickCase{"DiagonalBeyondTheRim", {300, 300}, {-0.70710678f, -0.70710678f}},
                    StickCase{"HalfWay", {500, 550}, {0, 0.5f}},
                    StickCase{"InsideTheDeadZone", {505, 505}, {0, 0}},
                    StickCase{"OnTheDeadZoneEdge", {510, 500}, {0, 0}}),
    [](const testing::TestParamInfo<StickCase>& info) { return std::string(info.param.label); });

TEST_F(JoystickTest, FollowsADragFromStartToEnd) {
    Drag({200, 200}, {500, 200});
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(joystick.isDragging());
    EXPECT_EQ(joystick.StartPosition(), Vec2(200, 200));
    EXPECT_EQ(joystick.Position(), Vec2(300, 200));  // clamped to Size
    EXPECT_EQ(joystick.Direction(), Vec2(1, 0));
    EXPECT_FLOAT_EQ(joystick.Distance(), 100.0f);
    harness.touch().FeedTouchEnded(1, {500, 200});
    harness.RunFrames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(joystick.isDragging());
}

// Disable raises the end itself, so the real release must not raise a second one. The fresh drag
// afterwards shows that the stick has stopped following new presses as well as the old one.
TEST_F(JoystickTest, DisablingDuringADragEndsItAndStopsFollowing) {
    Drag({200, 200}, {250, 200});
    joystick.Disable();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(joystick.isDragging());
    harness.touch().FeedTouchMoved(1, {260, 200});
    harness.touch().FeedTouchEnded(1, {260, 200});
    harness.RunFrames(1);
    Drag({0, 0}, {50, 0});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(reported.size(), 1u);
}

// The other tests follow drags after Initialize alone, so this call is a second enabling.
// Subscribing twice would double both counts.
TEST_F(JoystickTest, EnablingTwiceFollowsOnce) {
    joystick.Enable();
    Drag({0, 0}, {50, 0});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(reported.size(), 1u);
}

// Dividing by a size of zero has no usable result, so the report must be exactly (0, 0). It is
// still raised once.
TEST_F(JoystickTest, WithoutASizeItReportsNoMotion) {
    joystick.SetSize(0.0f);
    Drag({0, 0}, {50, 0});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], Vec2(0, 0));
}

}  // namespace
}  // namespace Halvren::Input
