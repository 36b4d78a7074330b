// The input system's pointer events and typing reach the UI's routing.
#include "engine/ui/UiInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputHooks.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Eng {
namespace {

// Events are fed into the input devices rather than into the UI, so the tests cover the whole path
// from device through routing to the widget. Input is attached to the engine first, then the
// pointer routing and, for typing, the keyboard routing. Fed events are checked only after a frame
// has been run. Points are given in canvas units from the centre and turned into screen pixels by
// ScreenAt.
TEST(UiInput, AMouseClickFedToTheDevicesClicksTheButton) {
    Testing::EngineHarness harness;
    Input::AttachInput(harness.engine());
    AttachUiPointerRouting(harness.engine());
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& rt = Testing::MakeRect(canvas.gameObject(), "button", {0, 0}, {200, 200});
    rt.gameObject().AddComponent<Image>();
    int clicks = 0;
    rt.gameObject().AddComponent<Button>().onClick().AddListener([&] { ++clicks; });

    Input::Devices().mouse().FeedClick(Testing::ScreenAt({0, 0}));
    // The button reaches 100 units to each side of the centre, so a click at x = 300 misses it.
    // Both clicks go through in the same frame and only the first may count.
    Input::Devices().mouse().FeedClick(Testing::ScreenAt({300, 0}));
    harness.RunFrames(1);
    EXPECT_EQ(clicks, 1);
}

TEST(UiInput, TypingOnTheKeyboardEditsTheFocusedFieldAndEnterEndsTheEdit) {
    Testing::EngineHarness harness;
    Input::AttachInput(harness.engine());
    AttachUiPointerRouting(harness.engine());
    AttachUiKeyboardRouting(harness.engine());
    Canvas& canvas = Testing::MakeCanvas("canvas");
    RectTransform& rt = Testing::MakeRect(canvas.gameObject(), "field", {0, 0}, {400, 100});
    rt.gameObject().AddComponent<Image>();
    InputField& field = rt.gameObject().AddComponent<InputField>();
    // The content type filters typed text, which the "2x" below relies on.
    field.SetContentType(InputContentType::IntegerNumber);
    std::vector<std::string> ended;
    field.onEndEdit().AddListener([&](const std::string& text) { ended.push_back(text); });
    Input::Keyboard& keyboard = Input::Devices().keyboard();

    keyboard.FeedText("9");  // nothing has the focus yet
    harness.RunFrames(1);
    EXPECT_EQ(field.text(), "");

    // The touch goes down and up in separate frames under the same id, and together they make the
    // tap that gives the field the focus.
    Input::Devices().touchscreen().FeedTouchBegan(1, Testing::ScreenAt({0, 0}));
    harness.RunFrames(1);
    Input::Devices().touchscreen().FeedTouchEnded(1, Testing::ScreenAt({0, 0}));
    harness.RunFrames(1);
    // Without the focus all later typing would be ignored, so there is no point in going on.
    ASSERT_TRUE(field.isFocused());
    keyboard.FeedText("4");
    keyboard.FeedText("2x");       // the field's content type drops the letter
    keyboard.FeedKeyStroke(Input::Key::A);  // a key is no text: the platform reports the text apart
    keyboard.FeedKeyStroke(Input::Key::Backspace);
    keyboard.FeedText("7");
    // One frame handles the whole queue in the order it was fed: "4", then "42" with the x
    // dropped, no change for the A key, "4" after the backspace, and "47".
    harness.RunFrames(1);
    EXPECT_EQ(field.text(), "47");
    // Changing the text must not report an end of the edit. That comes only with Enter.
    EXPECT_TRUE(ended.empty());

    keyboard.FeedKeyStroke(Input::Key::Enter);
    harness.RunFrames(1);
    EXPECT_FALSE(field.isFocused());
    // The listener is called once, with the complete text and not with the last piece typed.
    EXPECT_EQ(ended, std::vector<std::string>{"47"});
    keyboard.FeedText("5");  // the focus is gone with the edit
    harness.RunFrames(1);
    EXPECT_EQ(field.text(), "47");
}

}  // namespace
}  // namespace Eng
