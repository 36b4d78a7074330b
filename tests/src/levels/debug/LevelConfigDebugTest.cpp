// The record view of the debug panel: one line per property of the current level's record.
#include "src/levels/debug/LevelConfigDebug.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "tests/src/levels/debug/LevelDebugFixture.h"

namespace Halvren::LevelBased::Debug {
namespace {

// Shows a level record through the debug view, using a minimal line template, and checks the
// lines' text, their order and the height the panel grows to. The fixture registers the template
// and a section whose view refers to it by path. The first test goes through the open panel, while
// the second calls the static Properties directly and looks at its last entry.
constexpr const char* kLine = "Test/LevelConfigLine";
constexpr float kLineHeight = 40.0f;
constexpr float kSectionHeight = 30.0f;

class LevelConfigDebugTest : public ::testing::Test, public Testing::LevelDebugFixture {
protected:
    LevelConfigDebugTest() {
        // A line is a root with a height and a child that carries the text. The view's lines()
        // refer to these texts.
        Eng::Templates::Register(kLine, [](Eng::GameObject& root) {
            Eng::EnsureRectTransform(root).SetSizeDelta({0, kLineHeight});
            root.CreateChild("Text").AddComponent<Eng::Text>();
        });
        Vorn::Debug::RegisterDebugSection("LevelConfigDebugComponent", {"Level", 2}, kSectionHeight,
                                          [](Eng::GameObject& root) {
                                              auto& view = root.AddComponent<LevelConfigDebug>();
                                              view.lineTemplate = kLine;
                                              view.panelRect = Eng::GetRectTransform(root);
                                          });
        Start();
    }
    // The destructor runs after each test of the fixture, so the next constructor can register the
    // same path afresh.
    ~LevelConfigDebugTest() override { Eng::Templates::Unregister(kLine); }
};

TEST_F(LevelConfigDebugTest, ShowsSixLinesOfTheCurrentRecordInDeclarationOrderAndGrowsByThem) {
    LevelConfig record = Testing::Record("main_07", "area_03", true);
    record.InitialUnits = 25;
    record.ChoicePairs = 2;
    record.Difficulty = 6;
    // The record must be in place before MoveTo, because the provider copies it into the level it
    // makes. A record changed later would not reach the current level.
    levels->record = record;
    levels->MoveTo(7);
    OpenLevelTab();

    LevelConfigDebug* view = Find<LevelConfigDebug>();
    ASSERT_NE(view, nullptr);
    std::vector<std::string> texts;
    // A line whose text is gone is listed as "(no text)", so the comparison below fails with a
    // readable list and no dead reference is followed.
    for (const auto& line : view->lines()) texts.push_back(line.IsAlive() ? line->text() : "(no text)");
    EXPECT_EQ(texts, (std::vector<std::string>{"LevelId: <b>main_07</b>", "AreaId: <b>area_03</b>",
                                               "InitialUnits: <b>25</b>", "ChoicePairs: <b>2</b>",
                                               "Difficulty: <b>6</b>", "IsTutorial: <b>True</b>"}));
    EXPECT_EQ(view->transform().childCount(), 6u);
    // The section's own 30 plus six lines of 40 make 270.
    EXPECT_FLOAT_EQ(view->panelRect->rect().height, kSectionHeight + 6 * kLineHeight);
}

TEST_F(LevelConfigDebugTest, ARecordOfTheMainListSaysItIsNoTutorial) {
    const auto properties = LevelConfigDebug::Properties(Testing::Record("main_01", "area_01", false));
    ASSERT_EQ(properties.size(), 6u);
    // The flag is written as "True" or "False" with a capital, and it is the last of the six
    // properties.
    EXPECT_EQ(properties.back(), (std::pair<std::string, std::string>{"IsTutorial", "False"}));
}

}  // namespace
}  // namespace Halvren::LevelBased::Debug
