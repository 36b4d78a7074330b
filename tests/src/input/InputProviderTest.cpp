// The game's pointer events from scripted touch and mouse input on the virtual clock.
#include "src/input/InputProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/input/InputHarness.h"

namespace Halvren::Input {
namespace {

using Eng::Vec2;
using Lines = std::vector<std::string>;

// Checks which pointer events the provider raises, in what order and with what drag data, and then
// the angles and text form of DragInfo. The recorder subscribes to the provider's events and turns
// each into a line; the tests script touch or mouse input, run frames and compare whole lists, so
// a changed order fails just like a missing event. Positions are written with two decimals, the
// form the expected strings use. Disabling is checked both from outside and from within a
// listener.
std::string P(Vec2 p) { return VectorText(p); }

// Records every event of a provider as one line, in the order they were raised.
class EventRecorder {
public:
    // The lambdas capture this and are not removed again, so the recorder must stay at its address
    // for as long as the provider raises events.
    explicit EventRecorder(IInputProvider& provider) {
        provider.OnTap().Add([this](Vec2 p) { lines.push_back("tap " + P(p)); });
        provider.OnPointerDown().Add([this](Vec2 p) { lines.push_back("down " + P(p)); });
        provider.OnPointerMove().Add([this](Vec2 p) { lines.push_back("move " + P(p)); });
        provider.OnPointerUp().Add([this](Vec2 p) { lines.push_back("up " + P(p)); });
        provider.OnDragStart().Add([this](const DragInfo& d) { lines.push_back("drag-start " + P(d.CurrentPosition())); drags.push_back(d); });
        provider.OnDrag().Add([this](const DragInfo& d) { lines.push_back("drag " + P(d.CurrentPosition())); drags.push_back(d); });
        provider.OnDragEnd().Add([this](const DragInfo& d) { lines.push_back("drag-end " + P(d.CurrentPosition())); drags.push_back(d); });
    }
    Lines lines;
    // Filled by the three drag events alone, so its indices do not match those of lines: 0 is the
    // start, then come the steps, then the end.
    std::vector<DragInfo> drags;
};

class InputProviderTest : public testing::Test {
protected:
    // Runs after the members are built, so the recorder is already listening when the provider is
    // initialised.
    void SetUp() override { provider.Initialize(); }

    Eng::Testing::InputHarness harness;
    InputProvider provider;
    EventRecorder events{provider};
};

TEST_F(InputProviderTest, TouchTapWithinTheTapTimeRaisesEveryEventInOrder) {
    harness.touch().FeedTouchBegan(1, {100, 200});
    // At 60 frames a second this is about 0.08 s, short enough for a tap. The tap comes with the
    // release, before the up event.
    harness.RunFrames(5);
    harness.touch().FeedTouchEnded(1, {100, 200});
    harness.RunFrames(1);
    EXPECT_EQ(events.lines, (Lines{"move (100.00, 200.00)", "down (100.00, 200.00)",
                                   "drag-start (100.00, 200.00)", "tap (100.00, 200.00)",
                                   "up (100.00, 200.00)", "drag-end (100.00, 200.00)"}));
}

TEST_F(InputProviderTest, TouchHeldPastTheTapTimeIsNoTap) {
    harness.touch().FeedTouchBegan(1, {100, 200});
    // About 0.33 s, past the tap time. The tap is the one line that drops out; up and drag-end
    // still arrive.
    harness.RunFrames(20);
    harness.touch().FeedTouchEnded(1, {100, 200});
    harness.RunFrames(1);
    EXPECT_EQ(events.lines, (Lines{"move (100.00, 200.00)", "down (100.00, 200.00)",
                                   "drag-start (100.00, 200.00)", "up (100.00, 200.00)",
                                   "drag-end (100.00, 200.00)"}));
}

// The mouse binding of the tap action uses the Press interaction, unlike the touch binding. So the
// tap appears in the frame of the press, even ahead of the down event, and the release 30 frames
// later adds none.
TEST_F(InputProviderTest, MouseClickTapsOnThePressNotTheRelease) {
    harness.mouse().FeedPosition({30, 40});
    harness.mouse().FeedButton(Eng::Input::MouseButton::Left, true);
    harness.RunFrames(1);
    EXPECT_EQ(events.lines, (Lines{"move (30.00, 40.00)", "tap (30.00, 40.00)", "down (30.00, 40.00)",
                                   "drag-start (30.00, 40.00)"}));
    events.lines.clear();
    harness.RunFrames(30);
    harness.mouse().FeedButton(Eng::Input::MouseButton::Left, false);
    harness.RunFrames(1);
    EXPECT_EQ(events.lines, (Lines{"up (30.00, 40.00)", "drag-end (30.00, 40.00)"}));
}

TEST_F(InputProviderTest, MovesWithoutAPressAreNoDragSteps) {
    harness.mouse().FeedPosition({1, 1});
    harness.RunFrames(1);
    harness.mouse().FeedPosition({2, 3});
    harness.RunFrames(1);
    EXPECT_EQ(events.lines, (Lines{"move (1.00, 1.00)", "move (2.00, 3.00)"}));
    EXPECT_FALSE(provider.drag());
    EXPECT_FALSE(provider.isHolding());
    EXPECT_EQ(provider.PointerPosition(), Vec2(2, 3));
}

TEST_F(InputProviderTest, DragStepsFollowTheMovesAndTheEndCarriesAFinalUnstoredStep) {
    harness.touch().FeedTouchBegan(1, {10, 10});
    harness.RunFrames(1);
    harness.touch().FeedTouchMoved(1, {20, 10});
    harness.RunFrames(1);
    harness.touch().FeedTouchMoved(1, {20, 30});
    harness.RunFrames(1);
    ASSERT_TRUE(provider.drag());
    // The constructor takes current, previous, start, in that order. The second move has pushed
    // (20, 10) into the previous position.
    EXPECT_EQ(*provider.drag(), DragInfo({20, 30}, {20, 10}, {10, 10}));
    harness.touch().FeedTouchEnded(1, {20, 30});
    harness.RunFrames(1);

    EXPECT_EQ(events.lines, (Lines{"move (10.00, 10.00)", "down (10.00, 10.00)", "drag-start (10.00, 10.00)",
                                   "move (20.00, 10.00)", "drag (20.00, 10.00)", "move (20.00, 30.00)",
                                   "drag (20.00, 30.00)", "tap (20.00, 30.00)", "up (20.00, 30.00)",
                                   "drag-end (20.00, 30.00)"}));
    // One start, two steps and one end. Index 1 below is therefore the first step, with a delta of
    // (20-10, 10-10) = (10, 0).
    ASSERT_EQ(events.drags.size(), 4u);
    const DragInfo& end = events.drags.back();
    EXPECT_EQ(end.StartPosition(), Vec2(10, 10));
    EXPECT_EQ(end.PreviousPosition(), Vec2(20, 30));  // the last stored step
    EXPECT_EQ(end.Delta(), Vec2(0, 0));
    // Measured from the start of the drag: (20-10, 30-10) = (10, 20).
    EXPECT_EQ(end.OverallDelta(), Vec2(10, 20));
    EXPECT_EQ(events.drags[1].Delta(), Vec2(10, 0));
    EXPECT_FALSE(provider.drag());
    EXPECT_FALSE(provider.isHolding());
}

TEST_F(InputProviderTest, DisablingDuringAPressEndsItAndSilencesInputUntilEnabled) {
    harness.touch().FeedTouchBegan(1, {10, 10});
    harness.RunFrames(1);
    harness.touch().FeedTouchMoved(1, {15, 10});
    harness.RunFrames(1);
    events.lines.clear();

    provider.Disable();
    // No frame runs between Disable and this check: the up and drag-end events are raised inside
    // the call, at the last known position.
    EXPECT_EQ(events.lines, (Lines{"up (15.00, 10.00)", "drag-end (15.00, 10.00)"}));
    EXPECT_FALSE(provider.isHolding());

    events.lines.clear();
    harness.touch().FeedTouchMoved(1, {50, 50});
    harness.touch().FeedTouchEnded(1, {50, 50});
    harness.mouse().FeedClick({5, 5});
    harness.RunFrames(3);
    EXPECT_TRUE(events.lines.empty());

    provider.Enable();
    harness.RunFrames(1);
    harness.touch().FeedTouchBegan(2, {60, 60});
    harness.RunFrames(1);
    // The move to (5, 5) is where the mouse click made while disabled left the pointer. The
    // position shows up after Enable, but the click itself brings no tap or down. The new touch
    // then starts a press of its own.
    EXPECT_EQ(events.lines, (Lines{"move (5.00, 5.00)", "move (60.00, 60.00)", "down (60.00, 60.00)",
                                   "drag-start (60.00, 60.00)"}));
}

TEST_F(InputProviderTest, DisablingFromADragStartListenerLeavesNoDragBehind) {
    // Added after the recorder's listeners, so "drag-start" is already written when Disable raises
    // the up and drag-end events from inside the drag-start event. The provider must not store the
    // new drag once that event returns, or the next move would continue a finished drag.
    provider.OnDragStart().Add([this](const DragInfo&) { provider.Disable(); });
    harness.touch().FeedTouchBegan(1, {10, 10});
    harness.RunFrames(1);
    harness.touch().FeedTouchMoved(1, {20, 20});
    harness.RunFrames(1);
    EXPECT_EQ(events.lines, (Lines{"move (10.00, 10.00)", "down (10.00, 10.00)", "drag-start (10.00, 10.00)",
                                   "up (10.00, 10.00)", "drag-end (10.00, 10.00)"}));
    EXPECT_FALSE(provider.drag());
    EXPECT_FALSE(provider.isHolding());
}

// overall is the turn from start to current and delta the turn from previous to current, both seen
// from point.
struct AngleCase {
    Vec2 start, previous, current, point;
    float overall, delta;
};

class DragInfoAngles : public testing::TestWithParam<AngleCase> {};

TEST_P(DragInfoAngles, AreSignedCounterClockwiseDegreesSeenFromThePoint) {
    const AngleCase& c = GetParam();
    const DragInfo drag(c.current, c.previous, c.start);
    EXPECT_NEAR(drag.GetOverallRotation(c.point), c.overall, 1e-3);
    EXPECT_NEAR(drag.GetDeltaRotation(c.point), c.delta, 1e-3);
}

// In the first case the directions from the origin are 0, 45 and 90 degrees, giving 90 overall and
// 45 for the step. The third does the same around (10, 10): offsets (2, 0), (0, 2) and (-2, 0) lie
// at 0, 90 and 180 degrees. In the last one the positions coincide with the point, so there is no
// direction, and the result must be 0 and not NaN.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragInfoAngles,
    testing::Values(AngleCase{{1, 0}, {1, 1}, {0, 1}, {0, 0}, 90.0f, 45.0f},
                    AngleCase{{0, 1}, {0, 1}, {1, 0}, {0, 0}, -90.0f, -90.0f},
                    AngleCase{{12, 10}, {10, 12}, {8, 10}, {10, 10}, 180.0f, 90.0f},
                    AngleCase{{5, 5}, {5, 5}, {5, 5}, {5, 5}, 0.0f, 0.0f}));

TEST(DragInfo, TextFormListsEveryPosition) {
    // The update keeps the start and moves the old current position into previous. With one step
    // both deltas agree: (4-1, -0.5-2) = (3, -2.5).
    const DragInfo drag = DragInfo::UpdateDrag(DragInfo::CreateInitialDrag({1, 2}), {4, -0.5f});
    EXPECT_EQ(drag.ToString(),
              "(DragInfo) start position: (1.00, 2.00), previous position: (1.00, 2.00), "
              "current position: (4.00, -0.50), delta: (3.00, -2.50), overall delta: (3.00, -2.50)");
}

}  // namespace
}  // namespace Halvren::Input
