// Debug hot keys: the trigger tests and the registry.
#include "src/input/HotKeyDebug.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "src/input/DebugAction.h"
#include "tests/engine/input/InputHarness.h"

namespace Halvren::Input {
namespace {

using Eng::Input::Key;
using Eng::Input::MouseButton;

// NOTE: inside a KeyboardAction the member Key() hides the type's name: qualify it.
class KeyF : public KeyboardAction {
public:
    Eng::Input::Key Key() const override { return Eng::Input::Key::F; }
    std::function<void()> Action() const override {
        // The callable captures this, so the KeyF object has to outlive the call. The log test's
        // KeyF().Action()() keeps to that, because the temporary lives until the end of the full
        // expression.
        return [this] { LogRun("Fail level"); };
    }
};

// Needs two held keys, LeftShift and Z, besides the left press; one of the two is not enough.
class ShiftClick : public MouseClickAction {
public:
    std::vector<Key> Keys() const override { return {Key::LeftShift, Key::Z}; }
    std::function<void()> Action() const override { return [] {}; }
};

// Names no keys of its own, so the left press alone is expected to trigger it. That makes it the
// control for ShiftClick in the mouse test.
class PlainLeftClick : public LeftMouseClickAction {
public:
    std::function<void()> Action() const override { return [] {}; }
};

struct KeyCase {
    const char* label;
    std::vector<Key> held;   // pressed in an earlier frame
    std::vector<Key> now;    // pressed in this frame
    bool triggered;
};

class KeyboardHotKey : public testing::TestWithParam<KeyCase> {};

// Splits the input over two frames and asks for the trigger in the second, so a key counts as
// pressed only if it went down in that second frame. KeyHeldSinceEarlier feeds F in the first
// frame and nothing in the second, and expects false.
TEST_P(KeyboardHotKey, NeedsCtrlAndAltHeldAndTheKeyPressedThisFrame) {
    Eng::Testing::InputHarness harness;
    for (Key key : GetParam().held) harness.keyboard().FeedKey(key, true);
    // Closes the earlier frame. Without it held and now would land in one frame, as in
    // AllInOneFrame, and KeyHeldSinceEarlier would see a fresh press of F.
    harness.RunFrames(1);
    for (Key key : GetParam().now) harness.keyboard().FeedKey(key, true);
    harness.RunFrames(1);
    EXPECT_EQ(KeyF().IsTriggered(), GetParam().triggered);
}

// The label becomes part of the test name, so gtest needs each one to be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyboardHotKey,
    testing::Values(KeyCase{"LeftCtrlLeftAlt", {Key::LeftCtrl, Key::LeftAlt}, {Key::F}, true},
                    KeyCase{"RightCtrlRightAlt", {Key::RightCtrl, Key::RightAlt}, {Key::F}, true},
                    KeyCase{"AllInOneFrame", {}, {Key::LeftCtrl, Key::LeftAlt, Key::F}, true},
                    KeyCase{"CtrlOnly", {Key::LeftCtrl}, {Key::F}, false},
                    KeyCase{"AltOnly", {Key::RightAlt}, {Key::F}, false},
                    KeyCase{"KeyHeldSinceEarlier", {Key::LeftCtrl, Key::LeftAlt, Key::F}, {}, false},
                    KeyCase{"OtherKey", {Key::LeftCtrl, Key::LeftAlt}, {Key::G}, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.label); });

TEST(MouseHotKeys, NeedThePressThisFrameAndEveryKeyHeld) {
    Eng::Testing::InputHarness harness;
    harness.mouse().FeedButton(MouseButton::Left, true);
    harness.RunFrames(1);
    EXPECT_TRUE(PlainLeftClick().IsTriggered());
    // The left press is there in this frame, but neither of the two keys is held.
    EXPECT_FALSE(ShiftClick().IsTriggered());
    harness.RunFrames(1);
    EXPECT_FALSE(PlainLeftClick().IsTriggered());  // still held, not pressed this frame

    // The button has to go up first, or feeding it down again later would be no new press. The two
    // keys stay down for the rest of the test.
    harness.mouse().FeedButton(MouseButton::Left, false);
    harness.keyboard().FeedKey(Key::LeftShift, true);
    harness.keyboard().FeedKey(Key::Z, true);
    harness.RunFrames(1);
    harness.mouse().FeedButton(MouseButton::Right, true);  // not the press control
    harness.RunFrames(1);
    EXPECT_FALSE(ShiftClick().IsTriggered());
    // Now the keys are held from earlier frames and the left button goes down in this one. The
    // right button is still down and does not block the trigger.
    harness.mouse().FeedButton(MouseButton::Left, true);
    harness.RunFrames(1);
    EXPECT_TRUE(ShiftClick().IsTriggered());
}

// Counts its runs and its injections; fails when told to.
class Recorded : public KeyboardAction, public Eng::IInjectable {
public:
    // Keeps a reference to runs, so the vector must outlive the calls. Several actions share one
    // vector, which is how their relative order becomes visible.
    Recorded(Eng::Input::Key key, std::vector<std::string>& runs, std::string name, bool fails = false)
        : key_(key), runs_(runs), name_(std::move(name)), fails_(fails) {}
    Eng::Input::Key Key() const override { return key_; }
    std::function<void()> Action() const override {
        return [this] {
            // Recorded before the throw, so a failing action still leaves its name in the list.
            runs_.push_back(name_);
            if (fails_) throw std::runtime_error("hot key failed");
        };
    }
    void Inject(Eng::Injector& injector) override { injectedWith = &injector.container(); }
    Eng::Container* injectedWith = nullptr;

private:
    Eng::Input::Key key_;
    std::vector<std::string>& runs_;
    std::string name_;
    bool fails_;
};

// The keys are fed as R then F, yet the expected runs are "fail" then "restart": the order is that
// of registration. C is never fed, so "complete" stays out. The first action throws, and the one
// after it must still run.
TEST(HotKeyDebug, InjectsOnRegistrationAndRunsTheHitActionsInOrder) {
    Eng::Testing::InputHarness harness;
    Eng::Container container;
    Eng::Injector injector(container);
    HotKeyDebug hotKeys(injector);
    std::vector<std::string> runs;
    auto fail = std::make_shared<Recorded>(Key::F, runs, "fail", true);
    auto complete = std::make_shared<Recorded>(Key::C, runs, "complete");
    auto restart = std::make_shared<Recorded>(Key::R, runs, "restart");
    hotKeys.RegisterAction(fail);
    hotKeys.RegisterAction(complete);
    hotKeys.RegisterAction(restart);
    EXPECT_EQ(fail->injectedWith, &container);
    ASSERT_EQ(hotKeys.actions().size(), 3u);
    EXPECT_EQ(hotKeys.actions()[2], restart);

    harness.keyboard().FeedKey(Key::LeftCtrl, true);
    harness.keyboard().FeedKey(Key::LeftAlt, true);
    harness.keyboard().FeedKey(Key::R, true);
    harness.keyboard().FeedKey(Key::F, true);
    // Turns the fed keys into presses of this frame. No further frame may run before
    // UpdateActions, or R and F would be merely held and nothing would trigger.
    harness.RunFrames(1);
    hotKeys.Initialize();
    hotKeys.Tick();
    EXPECT_TRUE(runs.empty()) << "the per-frame hook does not poll";

    hotKeys.UpdateActions();
    EXPECT_EQ(runs, (std::vector<std::string>{"fail", "restart"}));
    // The exception does not reach the caller; its message ends up in the captured log.
    EXPECT_TRUE(harness.capture().Contains("hot key failed"));
}

// No key is fed: the callable is invoked directly, so the line comes from running the action and
// not from its trigger. The expected text includes the space before the closing tag.
TEST(HotKeyDebug, KeyboardActionLogsItsRun) {
    Eng::Testing::InputHarness harness;
    KeyF().Action()();
    EXPECT_TRUE(harness.capture().Contains("<color=cyan>HotKey 'F': Fail level </color>"));
}

}  // namespace
}  // namespace Halvren::Input
