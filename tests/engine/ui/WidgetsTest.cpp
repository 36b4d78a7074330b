// Toggle, slider, input field and drop-down driven through the pointer and the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Eng {
namespace {

// Every test puts one or more widgets on a canvas, sends pointer or key events straight to the
// current event system, and checks the widget's state and the values its listeners collected. Make
// builds a rectangle, gives it an image and adds the widget last. Most effects are checked right
// after the event with no frame between. Frames are run only where something takes time, such as
// the button's scaling.
class Widgets : public ::testing::Test {
protected:
    Widgets() : canvas(Testing::MakeCanvas("canvas")) {}
    template <class W>
    W& Make(const std::string& name, Vec2 centre, Vec2 size) {
        RectTransform& rt = Testing::MakeRect(canvas.gameObject(), name, centre, size);
        rt.gameObject().AddComponent<Image>();
        return rt.gameObject().AddComponent<W>();
    }
    // Looked up again on each call instead of being stored in the fixture.
    EventSystem& events() { return EventSystem::Current(); }

    // Members are built in this order, so the engine is running before the constructor makes the
    // canvas in it.
    Testing::EngineHarness harness;
    Canvas& canvas;
};

TEST_F(Widgets, AButtonGivesUnderTheFingerAndComesBackToItsOwnScale) {
    Button& button = Make<Button>("button", {0, 0}, {200, 100});
    // A scale other than 1 shows that the pressed scale multiplies the button's own: 1.5 * 0.9 =
    // 1.35, and 1 * 0.9 in z.
    button.transform().SetLocalScale({1.5f, 1.5f, 1.0f});
    button.SetPressedScale(0.9f);
    events().PointerDown(Testing::ScreenAt({0, 0}));
    // The scale moves over several frames, and twenty are enough for it to arrive.
    harness.RunFrames(20);
    EXPECT_NEAR(button.transform().localScale().x, 1.5f * 0.9f, 1e-3f);
    EXPECT_NEAR(button.transform().localScale().z, 0.9f, 1e-3f);
    events().PointerUp(Testing::ScreenAt({0, 0}));
    harness.RunFrames(20);
    // The return must end on the original value, not merely close to it, or repeated presses would
    // let the scale drift.
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.5f);
    // Switched off while held, it lets go at once.
    events().PointerDown(Testing::ScreenAt({0, 0}));
    harness.RunFrames(3);
    EXPECT_LT(button.transform().localScale().x, 1.5f);
    // No frame runs between this and the check, so disabling has to restore the scale itself and
    // not leave that to the animation.
    button.SetEnabled(false);
    EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.5f);
}

TEST_F(Widgets, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Toggle& toggle = Make<Toggle>("toggle", {0, 0}, {100, 100});
    RectTransform& mark = Testing::MakeRect(toggle.gameObject(), "mark", {0, 0}, {50, 50});
    Image& check = mark.gameObject().AddComponent<Image>();
    // The mark lies over the point being clicked. Taken out of the hit test, it leaves the click
    // to the toggle's own image.
    check.SetRaycastTarget(false);
    toggle.SetGraphic(&check);
    std::vector<bool> changes;
    toggle.onValueChanged().AddListener([&](bool v) { changes.push_back(v); });
    EXPECT_FALSE(check.enabled());
    events().Click(Testing::ScreenAt({0, 0}));
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(check.enabled());
    toggle.SetIsOn(true);  // no change, no call
    // The silent setter turns it off without a call, so the next click turns it on again. The list
    // therefore holds two trues with no false between them.
    toggle.SetIsOnWithoutNotify(false);
    events().Click(Testing::ScreenAt({0, 0}));
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(Widgets, SliderFollowsThePointerWithinItsRange) {
    Slider& slider = Make<Slider>("slider", {0, 0}, {400, 40});
    slider.SetRange(0.0f, 2.0f);
    RectTransform& fill = Testing::MakeRect(slider.gameObject(), "fill", {0, 0}, {0, 0});
    fill.SetSizeDelta({0, 0});
    slider.SetFillRect(&fill);
    std::vector<float> values;
    slider.onValueChanged().AddListener([&](float v) { values.push_back(v); });

    // The slider spans -200 to 200, so -100 is a quarter of the way and 0.25 * 2 = 0.5. Likewise
    // 100 is three quarters, giving 1.5.
    events().PointerDown(Testing::ScreenAt({-100, 0}));  // a quarter along
    EXPECT_NEAR(slider.value(), 0.5f, 1e-4f);
    events().PointerMove(Testing::ScreenAt({100, 0}));
    events().PointerMove(Testing::ScreenAt({900, 0}));  // past the end: clamped
    events().PointerUp(Testing::ScreenAt({900, 0}));
    EXPECT_FLOAT_EQ(slider.value(), 2.0f);
    EXPECT_NEAR(fill.rect().width, 400.0f, 1e-3f);
    // The press and the two moves each report one value. The release at the end position changes
    // nothing and adds none.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_NEAR(values[1], 1.5f, 1e-4f);

    slider.SetWholeNumbers(true);
    // Rounded to the nearest whole number this becomes 1, the middle of the range, so the fill
    // covers half of the 400 width.
    slider.SetValue(0.7f);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    EXPECT_NEAR(fill.rect().width, 200.0f, 1e-3f);
}

TEST_F(Widgets, InputFieldEditsFiltersAndEndsEditing) {
    InputField& field = Make<InputField>("field", {0, 0}, {400, 80});
    RectTransform& label = Testing::MakeRect(field.gameObject(), "text", {0, 0}, {400, 80});
    Text& text = label.gameObject().AddComponent<Text>();
    field.SetTextComponent(&text);
    field.SetContentType(InputContentType::IntegerNumber);
    field.SetCharacterLimit(4);
    std::vector<std::string> ended;
    field.onEndEdit().AddListener([&](const std::string& s) { ended.push_back(s); });

    events().TextInput("12");  // not focused yet: ignored
    events().Click(Testing::ScreenAt({0, 0}));
    ASSERT_TRUE(field.isFocused());
    // The minus is accepted at the front, the letters are skipped, and the limit of four is
    // reached at "-123", so the 4 and 5 are dropped.
    events().TextInput("-1a2x345");
    EXPECT_EQ(field.text(), "-123");  // letters refused, cut at four characters
    events().EditKeyPressed(EditKey::Backspace);
    // With the caret at the very front, the minus is tried in the one place where it could be
    // allowed, and the text must still stay "-12".
    events().EditKeyPressed(EditKey::Home);
    events().TextInput("-");  // a second minus would not be at the front
    EXPECT_EQ(text.text(), "-12");
    events().EditKeyPressed(EditKey::Enter);
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-12"}));

    // Escape puts back the text from the start of the editing; a press elsewhere ends it too.
    events().Click(Testing::ScreenAt({0, 0}));
    events().TextInput("9");
    // Escape also reports an end of the edit, with the restored text. That is the second "-12" in
    // the list below.
    events().EditKeyPressed(EditKey::Escape);
    EXPECT_EQ(field.text(), "-12");
    events().Click(Testing::ScreenAt({0, 0}));
    events().TextInput("7");
    // The field is only 80 high, so this point is outside it. Losing the focus keeps the typed
    // text and reports "-127".
    events().Click(Testing::ScreenAt({0, 500}));
    EXPECT_FALSE(field.isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"-12", "-12", "-127"}));
}

TEST_F(Widgets, DropdownOpensAListOnTopAndChoosesAnOption) {
    Dropdown& dropdown = Make<Dropdown>("dropdown", {0, 400}, {400, 80});
    RectTransform& caption = Testing::MakeRect(dropdown.gameObject(), "caption", {0, 0}, {400, 80});
    // The caption is linked before there are options. Adding them must fill it with the first one.
    dropdown.SetCaptionText(&caption.gameObject().AddComponent<Text>());
    dropdown.AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    // Something else on the canvas, later in order, that the list must still cover.
    Make<Toggle>("later", {0, 100}, {400, 400});
    std::vector<int> chosen;
    dropdown.onValueChanged().AddListener([&](int v) { chosen.push_back(v); });
    EXPECT_EQ(dropdown.captionText()->text(), "Low");

    events().Click(Testing::ScreenAt({0, 400}));
    ASSERT_TRUE(dropdown.isExpanded());
    // Items of 80 units hang below the drop-down, over the toggle.
    GameObject* third = dropdown.list()->Find("Item 2: High");
    // The drop-down's lower edge is at 360, so the third item spans 200 to 120. The toggle reaches
    // up to 300 and lies under it.
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(events().ClickObject(*third));
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(dropdown.captionText()->text(), "High");

    // A click beside the list closes it without a choice.
    events().Click(Testing::ScreenAt({0, 400}));
    // This point is still on the canvas, near its lower left corner, but away from both the
    // drop-down and its list.
    events().Click(Testing::ScreenAt({-500, -900}));
    EXPECT_FALSE(dropdown.isExpanded());
    // The drop-down already counts as closed, but the list object is looked for only after one
    // more frame.
    harness.RunFrames(1);
    EXPECT_EQ(canvas.gameObject().Find("Dropdown List"), nullptr);
    // Closing without a choice must not report anything, so the earlier pick stays the only entry.
    EXPECT_EQ(chosen, (std::vector<int>{2}));
}

}  // namespace
}  // namespace Eng
