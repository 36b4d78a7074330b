// Building levels: the order's record, its area template (found once), new crowd owners.
#include "src/levels/TemplateLevelBuilder.h"

#include <gtest/gtest.h>

#include "src/levels/AreaDescription.h"
#include "src/gameplay/characters/CharacterBuilder.h"
#include "tests/src/levels/LevelTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::LevelBased {
namespace {

using Testing::Record;
using Testing::TestArea;

// Checks how a level number becomes a playable level: the order gives an id, the id a record, the
// record an area template, and a new player and bot are added. Tests set up areas as registered
// templates and lists as configurations, then build through a real config provider and character
// builder. Failures are compared by their message, since callers see the text of the step that
// failed. Templates are global, so each test has to take its own out again.
class TemplateLevelBuilderTest : public ::testing::Test {
protected:
    TemplateLevelBuilder Builder(std::shared_ptr<LevelBasedConfigs> configs) {
        // The builder and the config provider get the same configuration object, so the order and
        // the records can't disagree.
        return TemplateLevelBuilder(configs, std::make_shared<LevelConfigProvider>(configs),
                                    std::make_shared<Mobrush::CharacterBuilder>());
    }
    // Returns the message of the failure, or an empty string when the level was built, so a
    // missing error shows up as a plain mismatch.
    std::string BuildError(TemplateLevelBuilder& builder, int level) {
        try {
            builder.BuildLevel(level);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }

    Eng::Testing::EngineHarness harness;
};

TEST_F(TemplateLevelBuilderTest, BuildsTheOrdersRecordOnItsAreaWithNewCrowdOwners) {
    TestArea meadow("meadow");
    // The record of the tutorial position says it is no tutorial; the order decides.
    auto configs = Testing::Configs({"t"}, {"m"}, {Record("t", "meadow", false), Record("m", "meadow", true)});
    TemplateLevelBuilder builder = Builder(configs);

    auto first = builder.BuildLevel(1);
    EXPECT_EQ(first->LevelNumber(), 1);
    EXPECT_EQ(first->Config().LevelId, "t");
    EXPECT_TRUE(first->Config().IsTutorial);
    // Compares addresses: the level must refer to the registered template itself.
    EXPECT_EQ(&first->AreaTemplate(), &meadow.get());
    ASSERT_EQ(first->Characters().size(), 2u);
    EXPECT_EQ(first->Characters()[0], first->Player());
    EXPECT_EQ(first->Characters()[1], first->Bot());
    EXPECT_EQ(first->Player()->Type(), Mobrush::CharacterType::Player);
    EXPECT_EQ(first->Bot()->Type(), Mobrush::CharacterType::Bot);

    // The mirror case: the record of "m" claims to be a tutorial, but its place in the main list
    // makes it none.
    auto second = builder.BuildLevel(2);
    EXPECT_FALSE(second->Config().IsTutorial);
    auto again = builder.BuildLevel(1);
    // `first` is still held here, so its player and bot can't have been freed and their addresses
    // reused.
    EXPECT_NE(again->Player(), first->Player());
    EXPECT_NE(again->Bot(), first->Bot());
    // An earlier level keeps its own record, and the configuration keeps its own.
    EXPECT_TRUE(first->Config().IsTutorial);
    // The flag must be changed on a copy of the record. Writing it into the configuration would
    // turn this false into true after the first build.
    EXPECT_FALSE(configs->LevelConfigs()[0].IsTutorial);
    // Two levels of one area load the area's template once.
    EXPECT_EQ(meadow.builds(), 1);
}

TEST_F(TemplateLevelBuilderTest, AnAreaThatIsNotThereOrNotOnePlainNameIsNotFound) {
    // Templates exist at the paths these ids would reach: a configured id must not reach them.
    TestArea nested("forest/inner", "forest/inner");
    // From "Levels/Generated", the id "../escape" would lead here if it were joined to the folder
    // and resolved.
    Eng::Templates::Register("Levels/escape", [](Eng::GameObject& root) { root.AddComponent<AreaTemplate>(); });
    // This template exists but has no AreaTemplate on its root, which counts as not found too.
    Eng::Templates::Register(AreaTemplate::PathOf("bare"), [](Eng::GameObject&) {});

    // Every id gets a new builder, so no earlier lookup can influence the next. The message
    // repeats the id as configured; for the empty one it therefore has two spaces in a row.
    for (const std::string id : {"desert", "forest/inner", "../escape", "..", "/etc/passwd", "", "a\\b", "bare"}) {
        TemplateLevelBuilder builder = Builder(Testing::Configs({}, {"m"}, {Record("m", id)}));
        EXPECT_EQ(BuildError(builder, 1), "Area with id " + id + " wasn't found") << id;
    }
    // Registered by hand, so they must be removed by hand or later tests would find them; `nested`
    // removes its own.
    Eng::Templates::Unregister("Levels/escape");
    Eng::Templates::Unregister(AreaTemplate::PathOf("bare"));
}

TEST_F(TemplateLevelBuilderTest, AnAreaThatCannotBeBuiltFailsWithItsOwnErrorAndIsTriedAgain) {
    bool broken = true;
    const std::string path = AreaTemplate::PathOf("cracked");
    // Holds a reference to a local variable, so the template must be unregistered before the test
    // returns.
    Eng::Templates::Register(path, [&broken](Eng::GameObject& root) {
        if (broken) throw AreaDescriptionError("Levels/Generated/cracked.json: gates[0].z: is missing");
        root.AddComponent<AreaTemplate>().areaId = "cracked";
    });
    TemplateLevelBuilder builder = Builder(Testing::Configs({}, {"m"}, {Record("m", "cracked")}));
    // The error thrown while the area is being built comes out unchanged, not turned into "wasn't
    // found", so the broken field stays visible.
    EXPECT_EQ(BuildError(builder, 1), "Levels/Generated/cracked.json: gates[0].z: is missing");
    broken = false;
    // The same builder now succeeds, so a failed load must not be remembered the way a successful
    // one is.
    EXPECT_EQ(builder.BuildLevel(1)->Config().AreaId, "cracked");
    Eng::Templates::Unregister(path);
}

TEST_F(TemplateLevelBuilderTest, OrderAndRecordErrorsPassOn) {
    TestArea meadow("meadow");
    // "ghost" has a place in the order but no record, so level 2 fails after the order has
    // answered and before any area is looked up.
    TemplateLevelBuilder builder = Builder(Testing::Configs({}, {"m", "ghost"}, {Record("m", "meadow")}));
    EXPECT_EQ(BuildError(builder, 2), "Cannot find config for ghost");
    EXPECT_THROW(builder.BuildLevel(0), std::out_of_range);
}

}  // namespace
}  // namespace Halvren::LevelBased
