// The devices: per-frame button flags, modifiers, the touch slots and the current pointer.
#include "engine/input/InputDevices.h"

#include <gtest/gtest.h>

#include "engine/input/ControlPath.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/input/InputHarness.h"

namespace Eng::Input {
namespace {

using Testing::InputHarness;

// Works on the devices directly, without actions: events are fed, a frame is run, and then
// buttons, positions and touches are read. Feeding only queues an event; the next frame applies
// the queue in order and sets the pressed and released flags, which hold for that frame alone.
// Further tests resolve control paths, follow the stream of pointer events and watch raw events
// through an observer. Each device test builds its own harness, so none depends on what another
// has pressed.
TEST(InputDevices, FedEventsApplyAtTheNextFrameAndFlagOnlyThatFrame) {
    InputHarness harness;
    harness.keyboard().FeedKey(Key::F, true);
    EXPECT_FALSE(harness.keyboard().key(Key::F).isPressed());
    harness.RunFrames(1);
    EXPECT_TRUE(harness.keyboard().key(Key::F).isPressed());
    EXPECT_TRUE(harness.keyboard().key(Key::F).wasPressedThisFrame());
    EXPECT_TRUE(harness.keyboard().anyKey().wasPressedThisFrame());
    harness.RunFrames(1);
    EXPECT_TRUE(harness.keyboard().key(Key::F).isPressed());
    EXPECT_FALSE(harness.keyboard().key(Key::F).wasPressedThisFrame());
    harness.keyboard().FeedKey(Key::F, false);
    harness.RunFrames(1);
    EXPECT_TRUE(harness.keyboard().key(Key::F).wasReleasedThisFrame());
    EXPECT_FALSE(harness.keyboard().anyKey().isPressed());
}

TEST(InputDevices, AStrokeWithinOneFrameFlagsBothAndHoldsNothing) {
    InputHarness harness;
    harness.mouse().FeedClick({10, 20});
    harness.RunFrames(1);
    const ButtonControl& left = harness.mouse().leftButton();
    // Down and up fall into the same frame, so comparing the button before and after it would miss
    // the click. Both flags must come from the events themselves.
    EXPECT_TRUE(left.wasPressedThisFrame());
    EXPECT_TRUE(left.wasReleasedThisFrame());
    EXPECT_FALSE(left.isPressed());
    EXPECT_EQ(harness.mouse().position(), Vec2(10, 20));
}

TEST(InputDevices, ModifiersAreHeldWhileEitherSideIs) {
    InputHarness harness;
    Keyboard& keyboard = harness.keyboard();
    keyboard.FeedKey(Key::LeftCtrl, true);
    keyboard.FeedKey(Key::RightCtrl, true);
    // Left goes up while right is still down, so ctrl stays held until the right key is released
    // too. Alt is held by its right key alone.
    keyboard.FeedKey(Key::LeftCtrl, false);
    keyboard.FeedKey(Key::RightAlt, true);
    harness.RunFrames(1);
    EXPECT_TRUE(keyboard.ctrlKey().isPressed());
    EXPECT_TRUE(keyboard.altKey().isPressed());
    EXPECT_FALSE(keyboard.shiftKey().isPressed());
    keyboard.FeedKey(Key::RightCtrl, false);
    harness.RunFrames(1);
    EXPECT_FALSE(keyboard.ctrlKey().isPressed());
}

TEST(InputDevices, PointerIsTheDeviceUsedLast) {
    InputHarness harness;
    // Before any input the mouse is the current pointer.
    EXPECT_EQ(harness.devices().pointer().kind(), DeviceKind::Mouse);
    harness.touch().FeedTouchBegan(3, {1, 1});
    harness.RunFrames(1);
    EXPECT_EQ(harness.devices().pointer().kind(), DeviceKind::Touchscreen);
    EXPECT_EQ(harness.devices().pointer().position(), Vec2(1, 1));
    harness.mouse().FeedPosition({7, 8});
    harness.RunFrames(1);
    EXPECT_EQ(harness.devices().pointer().kind(), DeviceKind::Mouse);
    EXPECT_EQ(harness.devices().pointer().position(), Vec2(7, 8));
}

TEST(InputDevices, PrimaryTouchStaysUntilItEndsAndTheNextNewTouchTakesOver) {
    InputHarness harness;
    Touchscreen& touch = harness.touch();
    touch.FeedTouchBegan(10, {1, 1});
    touch.FeedTouchBegan(11, {2, 2});
    touch.FeedTouchMoved(11, {3, 3});
    harness.RunFrames(1);
    EXPECT_EQ(touch.activeTouchCount(), 2);
    // The screen's position is that of its primary touch, here finger 10 as the first one down;
    // the later move of finger 11 does not change it.
    EXPECT_EQ(touch.position(), Vec2(1, 1));
    EXPECT_TRUE(touch.press().isPressed());

    touch.FeedTouchMoved(10, {4, 5});
    harness.RunFrames(1);
    EXPECT_EQ(touch.position(), Vec2(4, 5));
    // From {1, 1} to {4, 5} is {3, 4}. The delta covers one frame only and falls back to zero in
    // the next one without motion.
    EXPECT_EQ(touch.delta(), Vec2(3, 4));
    harness.RunFrames(1);
    EXPECT_EQ(touch.delta(), Vec2(0, 0));

    touch.FeedTouchEnded(10, {4, 5});
    harness.RunFrames(1);
    // Finger 11 is still down, yet press reads as released because it follows the primary touch
    // alone.
    EXPECT_FALSE(touch.press().isPressed());
    EXPECT_EQ(touch.position(), Vec2(4, 5));  // the other touch does not take over

    touch.FeedTouchBegan(12, {8, 8});
    harness.RunFrames(1);
    EXPECT_TRUE(touch.press().isPressed());
    EXPECT_EQ(touch.position(), Vec2(8, 8));
    // Fingers 11 and 12 are down. 12 became primary because it began after the old primary had
    // ended.
    EXPECT_EQ(touch.activeTouchCount(), 2);
}

TEST(InputDevices, UnknownTouchesAndOverflowAreDropped) {
    InputHarness harness;
    Touchscreen& touch = harness.touch();
    // Neither id has begun, so these two events must not create a touch.
    touch.FeedTouchMoved(99, {5, 5});
    touch.FeedTouchEnded(98, {5, 5});
    // Three more touches begin than there are slots. The surplus ones are dropped without
    // disturbing those already held, and id 0, the first, remains primary.
    for (int id = 0; id < Touchscreen::kMaxTouches + 3; ++id) touch.FeedTouchBegan(id, {1, 1});
    harness.RunFrames(1);
    EXPECT_EQ(touch.activeTouchCount(), Touchscreen::kMaxTouches);
    EXPECT_EQ(touch.position(), Vec2(1, 1));
}

TEST(InputDevices, ANewEngineStartsFromReleasedDevices) {
    {
        InputHarness first;
        first.keyboard().FeedKey(Key::A, true);
        first.mouse().FeedButton(MouseButton::Left, true);
        first.RunFrames(1);
        first.keyboard().FeedKey(Key::B, true);  // still queued when the engine goes
    }
    InputHarness second;
    // Runs a frame so that an event left over in a queue would be applied and show up below.
    second.RunFrames(1);
    EXPECT_FALSE(second.keyboard().key(Key::A).isPressed());
    EXPECT_FALSE(second.keyboard().key(Key::B).isPressed());
    EXPECT_FALSE(second.mouse().leftButton().isPressed());
}

// The display path is compared only if the path resolves to something, so a case with zero
// controls leaves it empty.
struct PathCase {
    const char* path;
    std::size_t controls;
    const char* firstDisplay;
};

class ControlPaths : public testing::TestWithParam<PathCase> {};

TEST_P(ControlPaths, ResolveToTheNamedControls) {
    const std::vector<ControlRef> controls = ResolveControlPath(GetParam().path);
    ASSERT_EQ(controls.size(), GetParam().controls);
    if (!controls.empty()) {
        EXPECT_EQ(ControlDisplayPath(controls[0]), GetParam().firstDisplay);
    }
}

// "<Pointer>" covers mouse and touchscreen, with the mouse first, hence two controls. Case is
// ignored on reading, but the display path has one fixed spelling: "<pointer>/PRESS" comes back as
// "<Mouse>/press", and the short "1" as "digit1". The gamepad path gives an empty list, not an
// error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlPaths,
    testing::Values(PathCase{"<Pointer>/position", 2, "<Mouse>/position"},
                    PathCase{"<Pointer>/press", 2, "<Mouse>/press"},
                    PathCase{"<pointer>/PRESS", 2, "<Mouse>/press"},
                    PathCase{"<Touchscreen>/press", 1, "<Touchscreen>/press"},
                    PathCase{"<Touchscreen>/touch3/position", 1, "<Touchscreen>/touch3/position"},
                    PathCase{"<Mouse>/leftButton", 1, "<Mouse>/leftButton"},
                    PathCase{"<Keyboard>/leftCtrl", 1, "<Keyboard>/leftCtrl"},
                    PathCase{"<Keyboard>/1", 1, "<Keyboard>/digit1"},
                    PathCase{"<Keyboard>/ctrl", 1, "<Keyboard>/ctrl"},
                    PathCase{"<Gamepad>/buttonSouth", 0, ""}));

}  // namespace
}  // namespace Eng::Input

namespace Eng::Input {
namespace {

TEST(InputDevices, PointerEventsCoverTheMouseButtonAndEveryTouch) {
    Testing::InputHarness harness;
    std::vector<std::string> seen;
    const auto id = InputSystem::Instance().pointerEvents().Add([&](const PointerEvent& e) {
        // Indexed by the number of the event type, so the names must stay in the order of that
        // enum.
        const char* names[] = {"down", "move", "up", "cancel"};
        seen.push_back(std::string(names[static_cast<int>(e.type)]) + " " + std::to_string(e.pointerId) +
                       " " + std::to_string(static_cast<int>(e.position.x)));
    });
    harness.mouse().FeedPosition({1, 1});
    harness.mouse().FeedButton(MouseButton::Right, true);  // not a pointer event
    harness.mouse().FeedButton(MouseButton::Left, true);
    harness.mouse().FeedButton(MouseButton::Left, false);
    harness.touch().FeedTouchBegan(4, {10, 0});
    harness.touch().FeedTouchBegan(5, {20, 0});  // a second finger counts too
    harness.touch().FeedTouchMoved(5, {21, 0});
    harness.touch().FeedTouchMoved(5, {21, 0});  // no motion: nothing
    harness.touch().FeedTouchEnded(4, {12, 0});
    harness.touch().FeedTouchCanceled(5, {21, 0});
    harness.RunFrames(1);
    // The listener holds references to locals of this test, so it is removed before they end.
    InputSystem::Instance().pointerEvents().Remove(id);
    // Ten events are fed and eight arrive, since the right button and the repeated move give none.
    // The mouse always has the id -1, while touches keep the ids they were fed with. Finger 4 is
    // lifted at 12 without a move before it: the up event carries the new position, and no extra
    // move is raised.
    EXPECT_EQ(seen, (std::vector<std::string>{"move -1 1", "down -1 1", "up -1 1", "down 4 10", "down 5 20",
                                              "move 5 21", "up 4 12", "cancel 5 21"}));
}

}  // namespace
}  // namespace Eng::Input

namespace Eng::Input {
namespace {

TEST(InputDevices, ObserverSeesEveryEventInFeedingOrderAndFedEventsActLikeTheDevicesOwn) {
    Testing::InputHarness harness;
    std::vector<DeviceEvent> seen;
    // Receives events from both routes, the touch fed through its device and the key fed below as
    // a bare DeviceEvent.
    harness.devices().SetEventObserver([&](const DeviceEvent& event) {
        seen.push_back(event);
        // The event is seen before it is applied.
        if (event.type == DeviceEvent::Type::Key) {
            EXPECT_FALSE(harness.keyboard().key(Key::G).isPressed());
        }
    });
    harness.touch().FeedTouchBegan(2, {5, 6});
    DeviceEvent key;
    key.type = DeviceEvent::Type::Key;
    key.key = Key::G;
    key.down = true;
    harness.devices().Feed(key);
    harness.RunFrames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, DeviceEvent::Type::Touch);
    EXPECT_EQ(seen[0].touchId, 2);
    EXPECT_EQ(seen[1].key, Key::G);
    // After the frame the bare event has had the same effect as a call of FeedKey.
    EXPECT_TRUE(harness.keyboard().key(Key::G).wasPressedThisFrame());
    EXPECT_EQ(harness.touch().activeTouchCount(), 1);

    // Kept across a reset; gone when cleared.
    harness.devices().Reset();
    harness.mouse().FeedPosition({1, 1});
    harness.RunFrames(1);
    EXPECT_EQ(seen.size(), 3u);
    // An empty function takes the observer away, so the count stays at 3 although another move is
    // fed.
    harness.devices().SetEventObserver({});
    harness.mouse().FeedPosition({2, 2});
    harness.RunFrames(1);
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace Eng::Input
