// Safe area, cloud fader, icon registry and one-click button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "src/ui/CloudsFader.h"
#include "src/ui/CloudsTransition.h"
#include "src/ui/DefaultIcons.h"
#include "src/ui/Icons.h"
#include "src/ui/OneClickButton.h"
#include "src/ui/SafeAreaScaler.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Ui {
namespace {

// Checks UI helpers that do not depend on each other: a panel fitted to the screen's safe area, a
// fader that hides a window behind clouds for a set time, a registry of icon sets looked up by
// type, and a button that takes one click until it is reset. Global state such as the safe area,
// the time scale or the resource root is set before the step that reads it. The cloud tests step
// through frames at 60 a second, while the others check results without running any.
TEST(SafeAreaScaler, ABottomInsetOf100PixelsStartsThePanel40PixelsUp) {
    Eng::Testing::EngineHarness harness;
    // The rectangle is x, y, width and height: the area begins 100 above the bottom and ends at
    // 100 + 1720 = 1820, which leaves 100 free at the top of a 1920 high screen.
    Eng::Screen::SetSafeArea({0, 100, 1080, 1720});
    Eng::GameObject& canvas = Eng::GameObject::Create("canvas");
    canvas.AddComponent<Eng::RectTransform>();
    // The corners are read below without running a frame, so the canvas has to be laid out by hand
    // first.
    canvas.AddComponent<Eng::Canvas>().UpdateLayout();
    Eng::GameObject& panel = Eng::GameObject::Create("panel", canvas);
    Eng::RectTransform& rt = panel.AddComponent<Eng::RectTransform>();
    rt.Stretch();
    panel.AddComponent<SafeAreaScaler>();
    const auto corners = rt.GetWorldCorners();
    // Corners 0 and 1 give the lower and the upper edge. Only the lower one is moved, from 100 to
    // 40.
    EXPECT_NEAR(corners[0].y, 40.0f, 1e-3f);
    EXPECT_NEAR(corners[1].y, 1820.0f, 1e-3f);  // the top inset is kept
    EXPECT_NEAR(rt.anchorMin().y, 40.0f / 1920.0f, 1e-6f);
    EXPECT_NEAR(rt.anchorMax().x, 1.0f, 1e-6f);
}

TEST(SafeAreaScaler, SmallInsetsAndSidesAreKept) {
    Eng::Testing::EngineHarness harness;
    Eng::Screen::SetSafeArea({30, 20, 1000, 1800});
    Eng::GameObject& panel = Eng::GameObject::Create("panel");
    panel.AddComponent<Eng::RectTransform>();
    auto& scaler = panel.AddComponent<SafeAreaScaler>();
    // Anchors are fractions of the screen. The right edge is 30 + 1000 = 1030 of 1080 and the top
    // edge is 20 + 1800 = 1820 of 1920, so here all four sides follow the safe area exactly,
    // including the bottom inset of 20.
    EXPECT_NEAR(scaler.Panel().anchorMin().x, 30.0f / 1080.0f, 1e-6f);
    EXPECT_NEAR(scaler.Panel().anchorMin().y, 20.0f / 1920.0f, 1e-6f);
    EXPECT_NEAR(scaler.Panel().anchorMax().x, 1030.0f / 1080.0f, 1e-6f);
    EXPECT_NEAR(scaler.Panel().anchorMax().y, 1820.0f / 1920.0f, 1e-6f);
}

class CloudsFaderTest : public ::testing::Test {
protected:
    // Until this is called, fader is null. Tests that want clouds create them first, so the fader
    // can find them without being given a reference.
    Eng::GameObject& MakeWindowObject() {
        Eng::GameObject& go = Eng::GameObject::Create("window");
        fader = &go.AddComponent<CloudsFader>();
        return go;
    }
    Eng::Testing::EngineHarness harness;
    CloudsFader* fader = nullptr;
};

TEST_F(CloudsFaderTest, WithoutCloudsFinishesAtOnce) {
    MakeWindowObject();
    int finished = 0;
    // No frame is run in this test, so both callbacks must have been called by the time FadeIn and
    // FadeOut return.
    fader->FadeIn([&] { ++finished; });
    fader->FadeOut([&] { ++finished; });
    EXPECT_EQ(finished, 2);
}

TEST_F(CloudsFaderTest, HidesTheWindowBehindTheCloudsForItsDurationInRealTime) {
    Eng::GameObject& cloudsObject = Eng::GameObject::Create("clouds");
    auto& animator = cloudsObject.AddComponent<Eng::Animator>();
    auto& clouds = cloudsObject.AddComponent<CloudsTransition>();
    Eng::GameObject& window = MakeWindowObject();
    fader->SetDuration(0.5f);
    EXPECT_EQ(fader->clouds(), &clouds);
    // Game time now stands still, so a fade that still ends must be counting real time.
    Eng::Time::SetTimeScale(0.0);

    int finished = 0;
    fader->FadeIn([&] { ++finished; });
    // The window is off while the fade-in waits, so the wait has to go on although the fader's own
    // object is inactive.
    EXPECT_FALSE(window.activeSelf());
    EXPECT_TRUE(animator.GetBool("CloudTransitionFX"));
    harness.RunFrames(25);  // 0.42 s
    EXPECT_EQ(finished, 0);
    // 31 frames are 0.517 s, just past the 0.5 s that were set.
    harness.RunFrames(6);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(window.activeSelf());
    EXPECT_FALSE(clouds.IsShown());

    fader->FadeOut([&] { ++finished; });
    EXPECT_TRUE(clouds.IsShown());
    // Fading out leaves the window switched on under the clouds, where fading in switches it off.
    EXPECT_TRUE(window.activeSelf());
    harness.RunFrames(31);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(clouds.IsShown());
}

TEST_F(CloudsFaderTest, TheCloudsClearEvenWhenTheWindowWentAway) {
    Eng::GameObject& cloudsObject = Eng::GameObject::Create("clouds");
    cloudsObject.AddComponent<Eng::Animator>();
    auto& clouds = cloudsObject.AddComponent<CloudsTransition>();
    Eng::GameObject& window = MakeWindowObject();
    int finished = 0;
    fader->FadeOut([&] { ++finished; });
    // The fader goes with its window while the clouds are up. They belong to another object and
    // must still clear, but the callback is dropped. No duration is set here, so the 70 frames,
    // about 1.17 s, have to cover the default one.
    Eng::Destroy(window);
    harness.RunFrames(70);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(clouds.IsShown());
}

// A minimal icon set. The at() call throws when "star" is missing, so a bad file is noticed
// instead of leaving an empty path.
struct BadgeIcons : IconSet {
    std::string star;
    void Read(const nlohmann::json& json) override { star = json.at("star").get<std::string>(); }
};

TEST(Icons, RegistersLoadsAndAnswersByType) {
    Eng::Testing::EngineHarness harness;
    Eng::Testing::TempDir assets;
    std::filesystem::create_directories(assets.path() / "Ui/Icons");
    std::filesystem::create_directories(assets.path() / "Ui/Sprites");
    // The file is named after the type that is registered later. The stream is a temporary, so the
    // text is written and the file closed by the end of the statement.
    std::ofstream(assets.path() / "Ui/Icons/BadgeIcons.json") << R"({"star": "Ui/Sprites/star"})";
    std::ofstream(assets.path() / "Ui/Icons/DefaultIcons.json") << R"({"nullIcon": "Ui/Sprites/none"})";
    // The icon set names this sprite without its extension.
    std::ofstream(assets.path() / "Ui/Sprites/none.png") << "png";
    // The resource root and the icon registry are shared by the whole process. The old root is
    // kept to be put back, and the registry is emptied so that sets registered elsewhere cannot
    // affect the checks.
    const auto previousRoot = Eng::Resources::root();
    Eng::Resources::SetRoot(assets.path());
    Icons::Clear();

    // A type that was never registered throws, while NullImage answers null as long as
    // DefaultIcons is not in.
    EXPECT_THROW(Icons::Get<BadgeIcons>(), std::out_of_range);
    EXPECT_EQ(Icons::NullImage(), nullptr);
    Icons::Register<BadgeIcons>();
    ASSERT_NE(Icons::Get<BadgeIcons>(), nullptr);
    EXPECT_EQ(Icons::Get<BadgeIcons>()->star, "Ui/Sprites/star");
    Icons::Register<DefaultIcons>();
    ASSERT_NE(Icons::NullImage(), nullptr);
    EXPECT_EQ(Icons::NullImage()->path, "Ui/Sprites/none");

    // A set whose asset went missing is kept as an empty entry.
    std::filesystem::remove(assets.path() / "Ui/Icons/BadgeIcons.json");
    // Registering again replaces the set loaded before. The result is null, neither the old star
    // nor the exception for an unknown type.
    Icons::Register<BadgeIcons>();
    EXPECT_EQ(Icons::Get<BadgeIcons>(), nullptr);
    Icons::Clear();
    Eng::Resources::SetRoot(previousRoot);
}

TEST(OneClickButton, TakesOneClickUntilReset) {
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& go = Eng::GameObject::Create("buy");
    auto& button = go.AddComponent<OneClickButton>();
    int clicks = 0;
    button.onClick().AddListener([&] { ++clicks; });
    button.SetInteractable(false);
    // A press while the button is not interactable is ignored and does not use up the one click.
    button.Press();
    EXPECT_FALSE(button.pressed);
    button.SetInteractable(true);
    button.Press();
    button.Press();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button.pressed);
    // Resetting only makes the button ready again; the count rises from 1 to 2 through the press
    // that follows.
    button.ResetButton();
    button.Press();
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace Vorn::Ui
