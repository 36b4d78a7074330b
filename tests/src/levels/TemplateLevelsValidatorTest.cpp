// Matching level records with the stored areas, and the report's text.
#include "src/levels/TemplateLevelsValidator.h"

#include <gtest/gtest.h>

#include "src/levels/AreaDescription.h"
#include "tests/src/levels/LevelTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::LevelBased {
namespace {

using Testing::Record;

// Runs the validator over short level lists and a handful of areas made for the test, then reads
// its report back as text. Both tests unregister the areas left from elsewhere first, so the
// counts and warnings in the report come from their own areas. The first test pins the complete
// report, and the second checks that a report with just a warning does not count as having errors.
TEST(TemplateLevelsValidator, ReportsMultipleMissingUnusedAndBrokenAreas) {
    Eng::Testing::EngineHarness harness;
    Testing::UnregisterAllAreas();
    Testing::TestArea alpha("alpha");
    Testing::TestArea twin("beta_copy", "beta");  // a second area that says it is "beta"
    Testing::TestArea beta("beta");
    Testing::TestArea spare("spare");
    const std::string broken = AreaTemplate::PathOf("broken");
    // Building this template throws, so the error's text ends up in the report behind the
    // template's path. The area is also left out of the loaded count: alpha, beta_copy, beta and
    // spare make 4.
    Eng::Templates::Register(broken, [](Eng::GameObject&) {
        throw AreaDescriptionError("Levels/Generated/broken.json: finish: is missing");
    });

    TemplateLevelsValidator validator;
    const std::string report = validator.Validate({Record("one", "alpha"), Record("two", "beta"), Record("three", "gamma")});
    // The order of lines is part of the expectation: load failures, then levels in list order,
    // then unused areas. Both areas that say "beta" count as used, so spare alone gets a warning.
    EXPECT_EQ(report,
              "<color=yellow>Level configs to areas prefabs matching verification:</color>\n"
              "Amount of area prefabs loaded: 4;\n"
              "Amount of levels loaded: 3\n"
              " <color=red>Error</color> Area prefab at <color=red>Levels/Generated/broken</color> can't be loaded: "
              "Levels/Generated/broken.json: finish: is missing\n"
              " <color=red>Error</color> Level config with id: <color=red>two</color> has multiple areas id matching!\n"
              " <color=red>Error</color> Level config with id: <color=red>three</color> hasn't matching areas prefab "
              "with id <color=red>gamma</color>!\n"
              " <color=yellow>Warning</color> Area prefab with id <color=yellow>spare</color> wasn't used in current "
              "levels list.\n");
    EXPECT_TRUE(TemplateLevelsValidator::HasErrors(report));
    Eng::Templates::Unregister(broken);
}

TEST(TemplateLevelsValidator, AllMatchedIsAReportWithoutErrors) {
    Eng::Testing::EngineHarness harness;
    Testing::UnregisterAllAreas();
    Testing::TestArea alpha("alpha");
    Testing::TestArea spare("spare");
    // Two levels on one area are fine. The error is for the reverse, one level that matches
    // several areas.
    const std::string report = TemplateLevelsValidator().Validate({Record("one", "alpha"), Record("two", "alpha")});
    EXPECT_FALSE(TemplateLevelsValidator::HasErrors(report)) << report;
    EXPECT_NE(report.find("Warning</color> Area prefab with id <color=yellow>spare"), std::string::npos);
}

}  // namespace
}  // namespace Halvren::LevelBased
