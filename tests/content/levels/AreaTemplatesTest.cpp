// The shipped level areas, built from their descriptions, and what a faulty one does.
#include "content/levels/AreaTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "src/levels/AreaTemplate.h"
#include "src/gameplay/characters/CharacterBuilder.h"
#include "src/levels/TemplateLevelBuilder.h"
#include "src/levels/TemplateLevelsValidator.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Content {
namespace {

using Halvren::LevelBased::AreaLayout;
using Halvren::LevelBased::AreaTemplate;

// Checks the level areas from two sides. The first test walks the registered templates in the area
// folder and compares where their named objects stand with the description each layout carries.
// The second points the resource root at a temporary folder with one broken and one sound area,
// then follows the error through the template, the level builder and the validator's report.
// Template registry and resource root are global, so the fixture clears the one and restores the
// other. ExpectAt stops at a null object, but its ASSERT returns only from the helper: the calling
// test goes on.
void ExpectAt(const Eng::GameObject* object, Eng::Vec3 position, const std::string& what) {
    ASSERT_NE(object, nullptr) << what;
    const Eng::Vec3 p = object->transform().position();
    EXPECT_NEAR(p.x, position.x, 1e-4f) << what;
    EXPECT_NEAR(p.y, position.y, 1e-4f) << what;
    EXPECT_NEAR(p.z, position.z, 1e-4f) << what;
}

TEST(AreaTemplates, EveryShippedAreaBuildsWithItsNamedPlaces) {
    Eng::Testing::EngineHarness harness;
    RegisterAreas();
    const auto paths = Eng::Templates::List(std::string(AreaTemplate::kFolder));
    // The loop checks whatever is listed, so without this floor a folder that lists too little
    // would just run fewer checks.
    EXPECT_GE(paths.size(), 7u);
    int tutorials = 0;
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const Eng::GameObject& root = Eng::Templates::Find(path)->Prototype();
        const auto* area = root.GetComponent<AreaTemplate>();
        const auto* layout = root.GetComponent<AreaLayout>();
        // An ASSERT here ends the whole test, not just this area, because the lines below
        // dereference all three pointers. The EXPECTs let the remaining areas be checked as well.
        ASSERT_NE(area, nullptr);
        ASSERT_NE(layout, nullptr);
        ASSERT_NE(layout->description, nullptr);
        // Levels refer to an area by its id, so the id must lead back to the path it was listed
        // under; the id "good" stands for "Levels/Generated/good".
        EXPECT_EQ(AreaTemplate::PathOf(area->AreaId()), path);
        EXPECT_EQ(root.name(), area->AreaId());

        const auto& description = *layout->description;
        ExpectAt(layout->PlayerPlaceholder(), {-2.0f, 0.0f, 0.0f}, "player placeholder");
        ExpectAt(layout->BotPlaceholder(), {2.0f, 0.0f, 0.0f}, "bot placeholder");
        const auto gates = layout->Gates();
        // The loop uses one index for both lists, so their sizes must agree first.
        ASSERT_EQ(gates.size(), description.gates.size());
        for (std::size_t i = 0; i < gates.size(); ++i) {
            ExpectAt(gates[i], {0.0f, 0.0f, description.gates[i].z}, "gate");
            // The positions are the pairs' places in the level, not offsets from the gate: for a
            // gate at z 10 the player's pair is expected at (-2, 0, 10) and the bot's at (2, 0,
            // 10), in line with the two placeholders.
            ExpectAt(gates[i]->Find(AreaLayout::kPlayerBoosterPair), {-2.0f, 0.0f, description.gates[i].z}, "player pair");
            ExpectAt(gates[i]->Find(AreaLayout::kBotBoosterPair), {2.0f, 0.0f, description.gates[i].z}, "bot pair");
            for (const char* pair : {AreaLayout::kPlayerBoosterPair, AreaLayout::kBotBoosterPair}) {
                const Eng::GameObject* lane = gates[i]->Find(pair);
                const Eng::GameObject* positive = lane->Find(AreaLayout::kPositiveSlot);
                const Eng::GameObject* negative = lane->Find(AreaLayout::kNegativeSlot);
                ASSERT_TRUE(positive && negative);
                // Positive on the lane's left half, negative on its right.
                EXPECT_LT(positive->transform().position().x, lane->transform().position().x);
                EXPECT_GT(negative->transform().position().x, lane->transform().position().x);
            }
        }
        ExpectAt(layout->Finish(), {0.0f, 0.0f, description.finishZ}, "finish");
        ExpectAt(layout->PlayerEndPoint(), {description.playerEndPoint.x, 0.0f, description.playerEndPoint.z}, "end");
        ExpectAt(layout->BotEndPoint(), {description.botEndPoint.x, 0.0f, description.botEndPoint.z}, "end");
        EXPECT_LT(description.gates.back().z, description.finishZ);

        // Only a tutorial area has a stop line, and it has exactly two gates for that line to lie
        // between; other areas have four to eight gates and must return null for the line.
        if (description.IsTutorialArea()) {
            ++tutorials;
            EXPECT_EQ(description.gates.size(), 2u);
            ASSERT_NE(layout->StopLine(), nullptr);
            // The crowds wait before the second gate.
            EXPECT_GT(*description.stopLineZ, description.gates[0].z);
            EXPECT_LT(*description.stopLineZ, description.gates[1].z);
        } else {
            EXPECT_EQ(layout->StopLine(), nullptr);
            EXPECT_GE(description.gates.size(), 4u);
            EXPECT_LE(description.gates.size(), 8u);
        }
    }
    // The count also proves that the tutorial branch above ran at all.
    EXPECT_EQ(tutorials, 1);
}

// Members are built in the order harness, dir, previousRoot_, so the old root is read once the
// harness stands, and the constructor body can already write into dir. The destructor body runs
// before any of them goes, so the root is switched back while dir still exists.
class FaultyAreaTest : public ::testing::Test {
protected:
    FaultyAreaTest() : previousRoot_(Eng::Resources::root()) {
        const auto folder = dir.path() / "Levels" / "Generated";
        std::filesystem::create_directories(folder);
        // The only gate has no "player" and an empty "bot"; the error expected below names the
        // player, the first of the two faults. Each stream is a temporary that closes at the end
        // of its statement, so both files are complete before the areas are registered.
        std::ofstream(folder / "bad.json") << R"({"trackLength": 50, "gates": [{"z": 10, "bot": {}}],
            "finish": {"z": 30}, "endPoints": {"player": {"x": -1, "z": 34}, "bot": {"x": 1, "z": 34}}})";
        std::ofstream(folder / "good.json") << R"({"trackLength": 50, "gates": [{"z": 10,
            "player": {"positive": {"operation": "Plus", "value": 5}, "negative": {"operation": "Subtract", "value": 4}},
            "bot": {"positive": {"operation": "Plus", "value": 5}, "negative": {"operation": "Subtract", "value": 4}}}],
            "finish": {"z": 30}, "endPoints": {"player": {"x": -1, "z": 34}, "bot": {"x": 1, "z": 34}}})";
        // Areas registered by an earlier test in this process have to go first. The root is
        // switched next and RegisterAreas comes last, so that it works on the temporary folder.
        for (const auto& path : Eng::Templates::List(std::string(AreaTemplate::kFolder))) Eng::Templates::Unregister(path);
        Eng::Resources::SetRoot(dir.path());
        RegisterAreas();
    }
    ~FaultyAreaTest() override {
        Eng::Resources::SetRoot(previousRoot_);
        // Nothing made from the temporary files stays registered. The shipped areas are not put
        // back: a test that needs them calls RegisterAreas itself.
        for (const auto& path : Eng::Templates::List(std::string(AreaTemplate::kFolder))) Eng::Templates::Unregister(path);
    }

    Eng::Testing::EngineHarness harness;
    Eng::Testing::TempDir dir;

private:
    std::filesystem::path previousRoot_;
};

TEST_F(FaultyAreaTest, NamesItsFileAndMemberAndFailsOnlyItsOwnLevel) {
    // The text gives the file, the member inside it and the reason. The same string is expected
    // from the template, from the level builder and within the validator's report.
    const char* expected = "Levels/Generated/bad.json: gates[0].player: is missing";
    EXPECT_THROW(
        {
            try {
                // Registering the broken area did not throw, or the fixture would have failed; the
                // error appears only when the area is asked for. The handler checks the text and
                // rethrows, since EXPECT_THROW would otherwise see nothing thrown.
                Eng::Templates::Find("Levels/Generated/bad")->Prototype();
            } catch (const Halvren::LevelBased::AreaDescriptionError& error) {
                EXPECT_STREQ(error.what(), expected);
                throw;
            }
        },
        Halvren::LevelBased::AreaDescriptionError);

    using namespace Halvren::LevelBased;
    auto configs = std::make_shared<LevelBasedConfigs>();
    StraightLevelsOrder order;
    // Level numbers count from 1 along this order: 1 is "first" with the area "bad", 2 is "second"
    // with the area "good".
    order.MainLevelsOrder = {"first", "second"};
    configs->SetLevelsOrder(order);
    LevelConfig first;
    first.LevelId = "first";
    first.AreaId = "bad";
    LevelConfig second = first;
    second.LevelId = "second";
    second.AreaId = "good";
    configs->SetLevelConfigs({first, second});
    TemplateLevelBuilder builder(configs, std::make_shared<LevelConfigProvider>(configs),
                                 std::make_shared<Halvren::Mobrush::CharacterBuilder>());
    try {
        builder.BuildLevel(1);
        ADD_FAILURE() << "the faulty area built";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), expected);
    }
    // The same builder is used again, which shows that a failed build does not spoil the next one.
    EXPECT_EQ(builder.BuildLevel(2)->Config().AreaId, "good");

    // The validator puts the error into its report instead of throwing it. Of the two areas one
    // loads, hence the count of 1, and the level left without an area is listed by its id.
    const std::string report = TemplateLevelsValidator().Validate(configs->LevelConfigs());
    EXPECT_NE(report.find(std::string("can't be loaded: ") + expected), std::string::npos) << report;
    EXPECT_NE(report.find("Amount of area prefabs loaded: 1;"), std::string::npos) << report;
    EXPECT_NE(report.find("<color=red>first</color> hasn't matching areas prefab"), std::string::npos) << report;
}

}  // namespace
}  // namespace Mobrush::Content
