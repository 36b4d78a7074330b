// The level chooser of the debug panel: the number it keeps, and the jump to it.
#include "src/levels/debug/ChooseLevelDebug.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Preferences.h"
#include "engine/ui/InputField.h"
#include "tests/src/levels/debug/LevelDebugFixture.h"

namespace Halvren::LevelBased::Debug {
namespace {

// Types numbers into the level chooser and checks the places where a choice lands: the chooser's
// value, the text of its field and the stored preference. The fixture registers a section that
// holds a chooser with a bare input field, and OpenChooser brings it up on the "Level" tab. MoveTo
// then passes the choice to the recording provider, fires LevelRestarting and closes the panel.
// Tests of refused input start from a choice other than 1, so that a kept value can be told from
// the default.
class ChooseLevelDebugTest : public ::testing::Test, public Testing::LevelDebugFixture {
protected:
    ChooseLevelDebugTest() {
        Vorn::Debug::RegisterDebugSection("ChooseLevelDebugComponent", {"Level", 0}, 100.0f, [](Eng::GameObject& root) {
            root.AddComponent<ChooseLevelDebug>().field = &root.CreateChild("Field").AddComponent<Eng::InputField>();
        });
        Start();
    }
    // Opening the tab also runs one frame, after which the chooser is looked up in the scene. The
    // reference is good while the panel is open, so it must not be used after a MoveTo that closes
    // the panel.
    ChooseLevelDebug& OpenChooser() {
        OpenLevelTab();
        ChooseLevelDebug* chooser = Find<ChooseLevelDebug>();
        EXPECT_NE(chooser, nullptr);
        return *chooser;
    }
    // What a tester does: the field takes the focus, gets a text and loses the focus again.
    static void Type(ChooseLevelDebug& chooser, const std::string& text) {
        Eng::InputField& field = *chooser.field;
        field.ActivateInputField();
        field.SetText(text);
        field.DeactivateInputField();
    }
};

TEST_F(ChooseLevelDebugTest, WithoutAStoredChoiceItShowsLevelOne) {
    ChooseLevelDebug& chooser = OpenChooser();
    EXPECT_EQ(chooser.CurrentLevel(), 1);
    EXPECT_EQ(chooser.field->text(), "1");
}

// One text typed into the field and the level it must lead to. The name becomes part of the test's
// name, so it has to be unique and free of blanks and signs.
struct EditCase {
    const char* name;
    const char* typed;
    int chosen;
};

class ChooseLevelDebugEdits : public ChooseLevelDebugTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(ChooseLevelDebugEdits, AWholeNumberIsChosenRaisedToAtLeastOneStoredAndShown) {
    ChooseLevelDebug& chooser = OpenChooser();
    Type(chooser, GetParam().typed);
    EXPECT_EQ(chooser.CurrentLevel(), GetParam().chosen);
    // The field is rewritten with the number that was taken: "-12" turns into "1", and " 17 "
    // loses its blanks.
    EXPECT_EQ(chooser.field->text(), std::to_string(GetParam().chosen));
    EXPECT_EQ(Eng::Preferences::GetInt(ChooseLevelDebug::LevelKey), GetParam().chosen);
    // The key is pinned as a literal, because renaming it would lose the choice that is already
    // stored.
    EXPECT_EQ(std::string(ChooseLevelDebug::LevelKey), "debug_level");
}

// The last case is the largest 32-bit signed number. One more is refused, as the next test shows.
INSTANTIATE_TEST_SUITE_P(Cases, ChooseLevelDebugEdits,
                         ::testing::Values(EditCase{"Plain", "5", 5}, EditCase{"Zero", "0", 1},
                                           EditCase{"Negative", "-12", 1}, EditCase{"Blanks", " 17 ", 17},
                                           EditCase{"Plus", "+3", 3}, EditCase{"Largest", "2147483647", 2147483647}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChooseLevelDebugTest, ATextThatIsNoWholeNumberIsReportedAndChangesNothing) {
    ChooseLevelDebug& chooser = OpenChooser();
    Type(chooser, "6");
    // In turn: nothing at all, a sign without digits, a letter after the digit, one above the
    // 32-bit limit, two signs and a fraction.
    for (const char* typed : {"", "-", "4x", "2147483648", "+-2", "1.5"}) {
        // Without clearing the log, the message of an earlier text would satisfy the check for
        // this one.
        harness.capture().Clear();
        Type(chooser, typed);
        EXPECT_EQ(chooser.CurrentLevel(), 6) << typed;
        EXPECT_EQ(Eng::Preferences::GetInt(ChooseLevelDebug::LevelKey), 6) << typed;
        EXPECT_TRUE(harness.capture().Contains("is not a whole number")) << typed;
    }
    // The refused texts leave the chooser usable, and it still moves to the 6 typed before them.
    chooser.MoveTo();
    EXPECT_EQ(levels->movedTo, std::vector<std::int32_t>{6});
}

TEST_F(ChooseLevelDebugTest, TheChosenLevelSurvivesARestart) {
    Type(OpenChooser(), "9");
    harness.Restart();
    // The fixture's canvas pointer dates from before the restart, so a new canvas takes its place
    // before the panel is opened again.
    canvas = &Eng::GameObject::Create("Canvas");
    Eng::EnsureRectTransform(*canvas);
    canvas->AddComponent<Eng::Canvas>();

    ChooseLevelDebug& chooser = OpenChooser();
    EXPECT_EQ(chooser.CurrentLevel(), 9);
    EXPECT_EQ(chooser.field->text(), "9");
}

TEST_F(ChooseLevelDebugTest, MoveToMakesTheChosenLevelCurrentThenRestartsPlayAndClosesThePanel) {
    ChooseLevelDebug& chooser = OpenChooser();
    Type(chooser, "5");
    std::vector<std::int32_t> currentAtRestart;
    // The level number is read at the moment the signal arrives. It must already be 5 by then, or
    // whoever restarts play on this signal would start the old level.
    bus->Subscribe<LevelRestarting>([&] { currentAtRestart.push_back(levels->CurrentLevelNumber()); });
    // A Ref can still be asked whether its object is alive once the panel is destroyed, which a
    // plain pointer could not tell.
    Eng::Ref<Vorn::Debug::DebugPanel> panel(Find<Vorn::Debug::DebugPanel>());

    chooser.MoveTo();
    EXPECT_EQ(levels->movedTo, std::vector<std::int32_t>{5});
    EXPECT_EQ(currentAtRestart, std::vector<std::int32_t>{5});
    harness.RunFrames(1);
    EXPECT_FALSE(panel.IsAlive());
}

TEST_F(ChooseLevelDebugTest, ALevelThatCannotBeBuiltIsReportedAndNeitherRestartsNorClosesThePanel) {
    ChooseLevelDebug& chooser = OpenChooser();
    Type(chooser, "40");
    // The provider throws for level 40 before it changes its level or number, so the current level
    // is still 1 afterwards.
    levels->unbuildable = {40};
    int restarts = 0;
    bus->Subscribe<LevelRestarting>([&] { ++restarts; });

    chooser.MoveTo();
    harness.RunFrames(1);
    EXPECT_EQ(restarts, 0);
    EXPECT_EQ(levels->CurrentLevelNumber(), 1);
    // The log has to carry both the level that was asked for and the text of the provider's
    // exception, so that a tester sees the cause.
    EXPECT_TRUE(harness.capture().Contains("Level 40 can not be moved to"));
    EXPECT_TRUE(harness.capture().Contains("Area with id area_x wasn't found"));
    EXPECT_NE(Find<Vorn::Debug::DebugPanel>(), nullptr);
}

}  // namespace
}  // namespace Halvren::LevelBased::Debug
