// The quality tester: the level names, the current level, and a switch from the list.
#include "src/debug/QualitySettingsDropdownSelector.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/QualitySettings.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Shared::Debug {
namespace {

// Drives the quality dropdown from start to finish on a running engine. The level is set to 1
// before the selector is added, so the dropdown has to open on that value, and a later SetValue
// has to reach the engine's settings, the selector and the log.
TEST(QualitySettingsDropdownSelector, ListsTheLevelsAndSwitchesToTheChosenOne) {
    Eng::Testing::EngineHarness harness;
    Eng::QualitySettings::SetQualityLevel(1);
    Eng::GameObject& go = Eng::GameObject::Create("Quality");
    auto& dropdown = go.AddComponent<Eng::Dropdown>();
    auto& selector = go.AddComponent<QualitySettingsDropdownSelector>();
    ASSERT_EQ(dropdown.options().size(), 3u);
    EXPECT_EQ(dropdown.options()[0].text, "Low");
    EXPECT_EQ(dropdown.value(), 1);
    // Opening on the current level must not be logged as a change.
    EXPECT_TRUE(harness.capture().lines().empty());

    dropdown.SetValue(0);
    EXPECT_EQ(Eng::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Eng::QualitySettings::resolutionScale(), 0.5f);  // expensive changes applied too
    EXPECT_EQ(selector.selectedLevel(), 0);
    EXPECT_TRUE(harness.capture().Contains(
        "<color=green>Changing quality settings: </color>from: \"Medium\"(1) to: \"Low\"(0)"));

    // Destroying the tester's object leaves the chosen level in force.
    Eng::DestroyImmediate(go);
    EXPECT_EQ(Eng::QualitySettings::GetQualityLevel(), 0);
}

}  // namespace
}  // namespace Halvren::Shared::Debug
