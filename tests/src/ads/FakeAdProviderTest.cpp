// The placeholder provider of debug builds: its readiness, its window and the tester's choice.
#include "src/ads/FakeAdProvider.h"

#include <gtest/gtest.h>

#include "content/ui/AdTemplates.h"
#include "content/ui/LevelWindows.h"
#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "src/ui/UiRoot.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Core::Advertising {
namespace {

// Drives the placeholder provider through a real UI tree: the fixture builds a canvas with parents
// for windows and pop-ups, binds the builder and the provider, and starts the provider. A test
// then begins a show, runs a frame so that the window is open, presses a button found by its
// object name and reads the answer from the task. The provider's current window is the state they
// share: it is there while a choice is pending and null once one was made. The banner panel is
// tested apart, with a container of its own.
class FakeAdProviderTest : public ::testing::Test {
protected:
    FakeAdProviderTest() {
        // The cache is reset through a static call and is not tied to one fixture, so each test
        // empties it and registers the templates anew.
        Vorn::Ui::UiBuilder::ResetTemplateCache();
        Mobrush::Content::RegisterAdTemplates();
        canvas = &Eng::GameObject::Create("UiRoot");
        canvas->AddComponent<Eng::RectTransform>();
        canvas->AddComponent<Eng::Canvas>();
        auto& root = canvas->AddComponent<Vorn::Ui::UiRoot>();
        // The parents and the background are in place before the builder and the provider are
        // created, so no window can be asked for without them.
        root.windowsParent = Eng::GameObject::Create("Windows", *canvas);
        root.popUpsParent = Eng::GameObject::Create("PopUps", *canvas);
        root.back = Mobrush::Content::kWindowBackground;
        container.Bind<Vorn::Ui::UiBuilder>().AsSingle();
        container.Bind<FakeAdProvider>().AsSingle();
        container.Start();
        provider = container.Resolve<FakeAdProvider>();
        // No frame has run up to here, so the frames counted in the readiness test start from this
        // call.
        provider->Start();
    }
    // A failing ASSERT_NE returns only from this helper, not from the test that called it. The
    // caller then goes on and stops at its own check that the show has completed.
    void Press(const char* button) {
        FakeAdWindow* window = provider->Window();
        ASSERT_NE(window, nullptr);
        window->gameObject().Find(button)->GetComponent<Eng::Button>()->Press();
    }

    Eng::Testing::EngineHarness harness;
    Eng::GameObject* canvas = nullptr;
    Eng::Container container;
    std::shared_ptr<FakeAdProvider> provider;
};

// The counts bracket the delay: 234 frames at 60 a second are 3.9 s, and 8 more make 242 / 60,
// about 4.03 s. Both kinds of ad are asked on each side of that edge.
TEST_F(FakeAdProviderTest, IsAvailableOnlyAfterItsInitDelay) {
    EXPECT_EQ(FakeAdProvider::EditorInstance(), provider);
    harness.RunFrames(234);  // 3.9 s
    EXPECT_FALSE(provider->HasRewardedVideos());
    EXPECT_FALSE(provider->HasInterstitialAndNotCapped("LevelCompleted"));
    harness.RunFrames(8);
    EXPECT_TRUE(provider->HasRewardedVideoAndNotCapped("Revive"));
    EXPECT_TRUE(provider->HasInterstitialVideos());
}

struct ChoiceCase {
    const char* name;
    bool rewarded;
    const char* button;  // none: ForceCloseAd
    AdWatchResult result;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class FakeAdChoices : public FakeAdProviderTest,
                      public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(FakeAdChoices, AnswerWhatTheTesterPressed) {
    const ChoiceCase& c = GetParam();
    // A show does not wait for readiness.
    Eng::Task<AdWatchResult> shown = c.rewarded ? provider->ShowRewardedAd("Revive")
                                                : provider->ShowInterstitialAd("LevelFailed");
    harness.RunFrames(1);
    FakeAdWindow* window = provider->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->placement->text(), c.rewarded ? "Revive" : "LevelFailed");
    // One window serves both kinds of show; this part of it is switched on for rewarded ones only.
    EXPECT_EQ(window->enableWhenRewarded->activeSelf(), c.rewarded);
    EXPECT_FALSE(shown.IsCompleted());

    if (c.button != nullptr)
        Press(c.button);
    else
        provider->ForceCloseAd();
    // No frame runs between the press or the forced close and this check, so the task has to
    // complete inside that call.
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), c.result);
    EXPECT_EQ(provider->Window(), nullptr);
    // Window() must be null right away, whereas the window object itself is given two frames to
    // leave the scene.
    harness.RunFrames(2);
    EXPECT_TRUE(harness.engine().scenes().FindObjectsOfType<FakeAdWindow>().empty());
}

// A null button takes the ForceCloseAd path, which ends as Closed just as Cancel does. Watch gives
// Watched whether or not the show is rewarded.
INSTANTIATE_TEST_SUITE_P(
    Cases, FakeAdChoices,
    ::testing::Values(ChoiceCase{"RewardedWatched", true, "Watch", AdWatchResult::Watched},
                      ChoiceCase{"RewardedCanceled", true, "Cancel", AdWatchResult::Closed},
                      ChoiceCase{"RewardedForceClosed", true, nullptr, AdWatchResult::Closed},
                      ChoiceCase{"InterstitialWatched", false, "Watch", AdWatchResult::Watched}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FakeAdProviderTest, AWindowDestroyedBeforeAChoiceAnswersClosed) {
    Eng::Task<AdWatchResult> shown = provider->ShowRewardedAd("Revive");
    harness.RunFrames(1);
    // Takes down the whole UI tree within the call, the open window included. The pending show
    // must still get an answer, or whoever awaits it would never go on.
    Eng::DestroyImmediate(*canvas);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AdWatchResult::Closed);
}

TEST_F(FakeAdProviderTest, TheBannerPanelSizesItselfAndRemovesItsPicture) {
    // Without a panel the banner calls do nothing.
    provider->ShowBanner();
    provider->HideBanner();

    Eng::GameObject& panelObject = Eng::GameObject::Create("FakeBannerPanel", *canvas);
    auto& rect = panelObject.AddComponent<Eng::RectTransform>();
    panelObject.CreateChild("Picture").AddComponent<Eng::Image>();
    Eng::Container scene;
    auto& panel = panelObject.AddComponent<FakeBannerPanel>();
    Eng::Injector injector(scene);
    // Injection has two effects, checked next: the picture is gone, even from the inactive
    // children that the true argument includes, and the panel can be resolved from the container
    // it was injected from.
    panel.Inject(injector);
    EXPECT_EQ(panel.Picture(), nullptr);
    EXPECT_EQ(panelObject.GetComponentInChildren<Eng::Image>(true), nullptr);
    EXPECT_EQ(scene.TryResolve<FakeBannerPanel>().Get(), &panel);

    harness.RunFrames(1);
    const float canvasWidth = canvas->GetComponent<Eng::Canvas>()->size().x;
    // Turns screen pixels into canvas units. At 326 dpi the expected width is 326 * 320 / 163 =
    // 640 pixels and the height 100; with two pixels to a unit that makes 320 by 50 units.
    const float pixelsPerUnit = static_cast<float>(Eng::Screen::Width()) / canvasWidth;
    EXPECT_NEAR(rect.sizeDelta().x, Eng::Screen::Dpi() * 320.0f / 163.0f / pixelsPerUnit, 1e-3f);
    EXPECT_NEAR(rect.sizeDelta().y, Eng::Screen::Dpi() * 50.0f / 163.0f / pixelsPerUnit, 1e-3f);
}

}  // namespace
}  // namespace Halvren::Core::Advertising
