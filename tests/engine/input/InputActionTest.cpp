// Action phases from scripted device input on the virtual clock.
#include "engine/input/InputAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/input/InputActionAsset.h"
#include "tests/engine/input/InputHarness.h"

namespace Eng::Input {
namespace {

using Lines = std::vector<std::string>;

// Scripts mouse, touch and key events, runs frames on a virtual clock and compares the lines a
// recorder wrote for the phases of each action. The fixture loads this asset, lets the recorder
// watch its actions and enables it; a test then feeds events, which reach the actions when frames
// run. Several actions share a control on purpose: a left mouse press drives both Tap and Hold,
// and a touch drives Tap, Hold and Move. The expected lists therefore also fix the order between
// actions.
constexpr const char* kAsset = R"js({
  "name": "Test",
  "maps": [ { "name": "Play",
    "actions": [
      { "name": "Tap", "type": "Button" },
      { "name": "Hold", "type": "Button" },
      { "name": "Move", "type": "Value", "expectedControlType": "Vector2" },
      { "name": "Jump", "type": "Button" },
      { "name": "Release", "type": "Button" }
    ],
    "bindings": [
      { "path": "<Touchscreen>/press", "action": "Tap", "interactions": "Tap" },
      { "path": "<Mouse>/leftButton", "action": "Tap", "interactions": "Press" },
      { "path": "<Pointer>/press", "action": "Hold", "interactions": "Press" },
      { "path": "<Pointer>/position", "action": "Move" },
      { "path": "<Keyboard>/space", "action": "Jump" },
      { "path": "<Keyboard>/enter", "action": "Release", "interactions": "Press(behavior=1)" }
    ] } ]
})js";

// Frames of 1/60 s: 12 frames are the default tap time.
class InputActionTest : public testing::Test {
protected:
    void SetUp() override { Load(kAsset); }
    // The recorder is attached before Enable, so phases raised from the moment of enabling on are
    // recorded. Only the first map is watched, which is enough for an asset with one map.
    void Load(const std::string& text) {
        asset.emplace(InputActionAsset::FromJson(text));
        for (InputAction* action : asset->actionMaps()[0]->actions()) recorder.Watch(*action);
        asset->Enable();
    }
    // The result of the lookup is dereferenced unchecked, so the name must be one the asset
    // declares.
    InputAction& Action(const char* name) { return *asset->FindAction(name); }

    // Declared first and so destroyed last: the devices and the clock are there for the whole life
    // of the asset.
    Testing::InputHarness harness;
    Testing::PhaseRecorder recorder;  // declared before the asset: outlives its listeners
    std::optional<InputActionAsset> asset;
};

struct TapCase {
    const char* label;
    // Frames run between the frame of the press and the feeding of the release. The release is
    // applied one frame later still, so from 0 upwards the button is down for heldFrames + 1
    // frames: 11 means 12 frames.
    int heldFrames;
    Lines tapPhases;
    double frameSeconds = 1.0 / 60.0;
    // The touch binding's interaction.
    std::string interaction = "Tap";
};

// GoogleTest finds this overload through the argument's namespace and prints the label in place of
// the struct's bytes.
void PrintTo(const TapCase& c, std::ostream* out) { *out << c.label; }

class TouchTapTime : public InputActionTest, public testing::WithParamInterface<TapCase> {
protected:
    // The base SetUp is not called, because the asset text has to be changed before it is loaded.
    // The frame length is set before the first frame runs.
    void SetUp() override {
        harness.clock().SetFrameSeconds(GetParam().frameSeconds);
        std::string text = kAsset;
        const std::string binding = R"("interactions": "Tap")";
        // The first match is the touch binding, so the mouse binding keeps its Press. A case with
        // "Tap(duration=0.25)" gets exactly that text between the quotes, and the default puts
        // back what was there. If the asset no longer held the searched text, replace would throw
        // std::out_of_range.
        text.replace(text.find(binding), binding.size(), R"("interactions": ")" + GetParam().interaction + "\"");
        Load(text);
    }
};

TEST_P(TouchTapTime, PerformsOnlyWhenReleasedWithinTheTapTime) {
    harness.touch().FeedTouchBegan(1, {100, 200});
    // The press is applied in this frame, which makes it the start of the measured time.
    harness.RunFrames(1);
    harness.RunFrames(GetParam().heldFrames);
    harness.touch().FeedTouchEnded(1, {100, 200});
    harness.RunFrames(1);

    Lines tap;
    for (const std::string& line : recorder.lines) {
        // The touch also moves Move and Hold, so only lines starting with the action's name and a
        // blank are kept.
        if (line.rfind("Tap ", 0) == 0) tap.push_back(line);
    }
    EXPECT_EQ(tap, GetParam().tapPhases);
}

// AtTheLimit is 11 + 1 = 12 frames of 1/60 s, or 0.2 s. ExactlyAtTheLimit is 15 + 1 = 16 frames of
// 1/64 s, which equals its duration of 0.25 s. JustPast is 14 frames and already too long. After a
// cancel the later release adds no line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchTapTime,
    testing::Values(TapCase{"SameFrame", -1, {"Tap started", "Tap performed"}},
                    TapCase{"Short", 5, {"Tap started", "Tap performed"}},
                    TapCase{"AtTheLimit", 11, {"Tap started", "Tap performed"}},
                    // Released exactly at the tap time (16 frames of 1/64 s after the press,
                    // both exact in binary): the limit is inclusive.
                    TapCase{"ExactlyAtTheLimit", 15, {"Tap started", "Tap performed"}, 1.0 / 64.0, "Tap(duration=0.25)"},
                    TapCase{"JustPast", 13, {"Tap started", "Tap canceled"}},
                    TapCase{"Long", 60, {"Tap started", "Tap canceled"}}),
    [](const testing::TestParamInfo<TapCase>& info) { return std::string(info.param.label); });

TEST_F(InputActionTest, TapHeldTooLongIsCancelledWhileStillHeld) {
    harness.touch().FeedTouchBegan(1, {10, 10});
    // No release is fed. The 20 frames exceed the 12 of the tap time, so the cancel comes from the
    // clock alone.
    harness.RunFrames(20);
    EXPECT_EQ(recorder.lines, (Lines{"Move started", "Move performed", "Tap started", "Hold started",
                                     "Hold performed", "Tap canceled"}));
    // Tap is back to Waiting with the finger still down, while Hold, which has no time limit,
    // stays Performed.
    EXPECT_EQ(Action("Tap").phase(), InputActionPhase::Waiting);
    EXPECT_EQ(Action("Hold").phase(), InputActionPhase::Performed);
}

TEST_F(InputActionTest, MousePressPerformsOnThePressAndCancelsOnTheRelease) {
    harness.mouse().FeedPosition({50, 60});
    harness.RunFrames(1);
    // Drops the lines Move wrote for the position, so that only the button's effect is compared.
    recorder.lines.clear();
    harness.mouse().FeedButton(MouseButton::Left, true);
    harness.RunFrames(1);
    EXPECT_EQ(recorder.lines, (Lines{"Tap started", "Tap performed", "Hold started", "Hold performed"}));
    recorder.lines.clear();
    // Half a second, well past the tap time: the mouse binding of Tap uses Press, so nothing is
    // cancelled until the release.
    harness.RunFrames(30);
    harness.mouse().FeedButton(MouseButton::Left, false);
    harness.RunFrames(1);
    EXPECT_EQ(recorder.lines, (Lines{"Tap canceled", "Hold canceled"}));
}

TEST_F(InputActionTest, ReleaseOnlyPressPerformsOnTheRelease) {
    harness.keyboard().FeedKey(Key::Enter, true);
    harness.RunFrames(1);
    EXPECT_EQ(recorder.lines, (Lines{"Release started"}));
    harness.keyboard().FeedKey(Key::Enter, false);
    harness.RunFrames(1);
    // With behavior=1 the press only starts the action. The release performs it and returns it to
    // Waiting without a canceled line.
    EXPECT_EQ(recorder.lines, (Lines{"Release started", "Release performed"}));
    EXPECT_EQ(Action("Release").phase(), InputActionPhase::Waiting);
}

TEST_F(InputActionTest, ValueActionPerformsOnEveryChangeWithTheNewValue) {
    std::vector<Vec2> values;
    // The value is read inside the callback because two changes fall into one frame; reading after
    // the frame would show only the last.
    Action("Move").performed().Add([&](const CallbackContext& c) { values.push_back(c.ReadValue<Vec2>()); });
    harness.mouse().FeedPosition({1, 2});
    harness.mouse().FeedPosition({1, 2});  // no change: nothing
    harness.mouse().FeedPosition({3, 4});
    harness.RunFrames(1);
    harness.touch().FeedTouchBegan(7, {9, 9});  // another pointer: followed as well
    harness.RunFrames(1);
    EXPECT_EQ(values, (std::vector<Vec2>{{1, 2}, {3, 4}, {9, 9}}));
    EXPECT_EQ(Action("Move").ReadValue<Vec2>(), Vec2(9, 9));
    EXPECT_EQ(recorder.lines.front(), "Move started");
}

TEST_F(InputActionTest, ReadingTheWrongValueTypeThrows) {
    bool threw = false;
    Action("Hold").performed().Add([&](const CallbackContext& c) {
        EXPECT_TRUE(c.ReadValueAsButton());
        EXPECT_EQ(c.ReadValue<float>(), 1.0f);
        // Hold is bound to "<Pointer>/press", but the context reports the control of the actual
        // device.
        EXPECT_EQ(c.controlPath(), "<Mouse>/press");
        EXPECT_EQ(c.interaction(), "Press");
        try {
            c.ReadValue<Vec2>();
        } catch (const InputError&) {
            // Caught inside the listener, so the error does not travel through the update. The
            // flag checked at the end also proves that the listener ran.
            threw = true;
        }
    });
    harness.mouse().FeedButton(MouseButton::Left, true);
    harness.RunFrames(1);
    EXPECT_TRUE(threw);
}

TEST_F(InputActionTest, DisablingDuringAPressCancelsAndAReEnableWaitsForTheNextPress) {
    harness.touch().FeedTouchBegan(1, {5, 5});
    harness.RunFrames(1);
    recorder.lines.clear();
    asset->Disable();
    // The cancels are raised by Disable itself, without a frame. Tap is among them because after
    // one frame it is still within its tap time.
    EXPECT_EQ(recorder.lines, (Lines{"Tap canceled", "Hold canceled", "Move canceled"}));
    EXPECT_EQ(Action("Hold").phase(), InputActionPhase::Disabled);

    recorder.lines.clear();
    harness.touch().FeedTouchEnded(1, {5, 5});
    harness.RunFrames(1);
    EXPECT_TRUE(recorder.lines.empty());

    asset->Enable();
    harness.RunFrames(1);  // the value action picks up the pointer where it is
    EXPECT_EQ(recorder.lines, (Lines{"Move started", "Move performed"}));
    recorder.lines.clear();
    harness.touch().FeedTouchBegan(2, {5, 5});
    harness.RunFrames(1);
    // The new finger lands at {5, 5}, where the pointer already was, so Move sees no change and
    // writes nothing.
    EXPECT_EQ(recorder.lines, (Lines{"Tap started", "Hold started", "Hold performed"}));
}

TEST_F(InputActionTest, ButtonHeldWhenEnabledDoesNotPerform) {
    asset->Disable();
    harness.keyboard().FeedKey(Key::Space, true);
    harness.RunFrames(1);
    asset->Enable();
    // A press has to begin while the action is enabled: neither these frames nor the release below
    // raise a line for the key that was already down.
    harness.RunFrames(2);
    harness.keyboard().FeedKey(Key::Space, false);
    harness.RunFrames(1);
    EXPECT_TRUE(recorder.lines.empty());
}

// The map cancels its actions in declaration order.
TEST_F(InputActionTest, DisablingFromAPerformedListenerCancelsOnce) {
    Action("Hold").performed().Add([&](const CallbackContext&) { asset->Disable(); });
    // The first Disable raises canceled, whose listener calls Disable again. That nested call must
    // not cancel anything a second time.
    Action("Hold").canceled().Add([&](const CallbackContext&) { asset->Disable(); });
    harness.mouse().FeedButton(MouseButton::Left, true);
    harness.RunFrames(1);
    EXPECT_EQ(recorder.lines, (Lines{"Tap started", "Tap performed", "Hold started", "Hold performed",
                                     "Tap canceled", "Hold canceled"}));
    EXPECT_FALSE(asset->enabled());
}

TEST_F(InputActionTest, EventsFedInOneFrameAreDeliveredInOrder) {
    harness.keyboard().FeedKeyStroke(Key::Space);
    harness.keyboard().FeedKeyStroke(Key::Space);
    harness.RunFrames(1);
    // Both strokes begin and end within one frame, yet each gives its full three lines; they are
    // not merged into one state per frame.
    EXPECT_EQ(recorder.lines, (Lines{"Jump started", "Jump performed", "Jump canceled", "Jump started",
                                     "Jump performed", "Jump canceled"}));
}

TEST_F(InputActionTest, DestroyedAssetRaisesNothingMore) {
    harness.mouse().FeedButton(MouseButton::Left, true);
    harness.RunFrames(1);
    recorder.lines.clear();
    // Tap and Hold are in the middle of a press here. Unlike Disable, destroying the asset raises
    // no canceled lines.
    asset.reset();
    harness.mouse().FeedButton(MouseButton::Left, false);
    harness.keyboard().FeedKeyStroke(Key::Space);
    harness.RunFrames(1);
    EXPECT_TRUE(recorder.lines.empty());
}

TEST_F(InputActionTest, AssetDestroyedByAListenerStopsTheRestOfTheUpdate) {
    // The asset goes away while the update is inside one of its listeners. The same press would
    // next reach Hold, and the key stroke behind it Jump; neither may run any more.
    Action("Tap").performed().Add([&](const CallbackContext&) { asset.reset(); });
    harness.mouse().FeedButton(MouseButton::Left, true);
    harness.keyboard().FeedKeyStroke(Key::Space);
    harness.RunFrames(1);
    EXPECT_EQ(recorder.lines, (Lines{"Tap started", "Tap performed"}));
}

}  // namespace
}  // namespace Eng::Input
