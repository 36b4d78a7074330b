// The version label and the group switcher.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "src/sounds/EnableSwitcher.h"
#include "src/sounds/VersionIndicator.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Sound {
namespace {

// Runs two scene components on a live engine harness: one writes the application version into a
// text component on its own object, the other turns a list of objects on or off when its button is
// pressed. Each test builds its objects by hand and reads the result back from the label, the
// active flags or the stored preferences. The last test is skipped in a debug flavour.
TEST(VersionIndicator, WritesThePrefixedVersionIntoWhicheverTextTheObjectHas) {
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& ui = Eng::GameObject::Create("ui");
    auto& label = ui.AddComponent<Eng::Text>();
    ui.AddComponent<VersionIndicator>();
    EXPECT_EQ(label.text(), "v" + Eng::Application::Version());

    Eng::GameObject& world = Eng::GameObject::Create("world");
    // On an active object the label is written as soon as the component is added, as the first
    // case shows. This one therefore stays inactive until prefix is set.
    world.SetActive(false);
    auto& worldLabel = world.AddComponent<Eng::WorldText>();
    world.AddComponent<VersionIndicator>().prefix = "build ";
    world.SetActive(true);
    EXPECT_EQ(worldLabel.text(), "build " + Eng::Application::Version());

    Eng::GameObject::Create("bare").AddComponent<VersionIndicator>();  // nothing to write into
}

TEST(EnableSwitcher, ClicksFlipTheGroupAndStoreTheState) {
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& a = Eng::GameObject::Create("a");
    Eng::GameObject& b = Eng::GameObject::Create("b");
    b.SetActive(false);
    Eng::GameObject& switcherObject = Eng::GameObject::Create("switch");
    auto& button = switcherObject.AddComponent<Eng::Button>();
    auto& switcher = switcherObject.AddComponent<EnableSwitcher>();
    switcher.listToSwitch = {a, b};
    switcher.id = "Fps";
    // The frame comes after the fields are set and before the first press, so the switcher starts
    // with its list in place.
    harness.RunFrames(1);

    button.Press();  // the first object is on: everything goes off
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    // The key is "Switcher" plus the id, and the text is the state the group was switched to.
    EXPECT_EQ(Eng::Preferences::GetString("SwitcherFps"), "False");
    // Now a is off, so the whole group goes on, including b, which began inactive.
    button.Press();
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(Eng::Preferences::GetString("SwitcherFps"), "True");
}

TEST(EnableSwitcher, ADebugOnlySwitcherHidesItselfInAReleaseBuild) {
    if (Eng::Application::IsDebugFlavour()) GTEST_SKIP() << "release flavour only";
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& panel = Eng::GameObject::Create("panel");
    Eng::GameObject& switcherObject = Eng::GameObject::Create("switch");
    auto& button = switcherObject.AddComponent<Eng::Button>();
    auto& switcher = switcherObject.AddComponent<EnableSwitcher>();
    switcher.listToSwitch = {panel};
    switcher.onlyInDebug = true;
    harness.RunFrames(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(switcherObject.activeSelf());
    // Hiding is not enough: the button must also be left without a listener.
    EXPECT_EQ(button.onClick().listenerCount(), 0u);
}

}  // namespace
}  // namespace Vorn::Sound
