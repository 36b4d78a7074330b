// The splash: up long enough to read, gone only once the game can be seen, faded out.
#include "content/scenes/FadingSplash.h"

#include <gtest/gtest.h>

#include "engine/di/Container.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush::Content {
namespace {

class Windows : public Vorn::Ui::IWindowsChecker {
public:
    bool open = false;
    bool IsAnyWindowsOpened() const override { return open; }
};

class FadingSplashTest : public ::testing::Test {
protected:
    FadingSplashTest() {
        container.Bind<Vorn::Ui::IWindowsChecker>().FromInstance(windows);
        container.Start();
        Eng::GameObject& canvas = Eng::GameObject::Create("Canvas");
        canvas.AddComponent<Eng::RectTransform>();
        canvas.AddComponent<Eng::Canvas>();
        Eng::GameObject& panel = Eng::GameObject::Create("Splash", canvas);
        panel.AddComponent<Eng::RectTransform>().Stretch();
        panel.AddComponent<Eng::Image>();
        splash = &panel.AddComponent<FadingSplash>();
        container.InjectGameObject(canvas);
        harness.RunFrames(1);
    }
    float Alpha() { return splash->GetComponent<Eng::CanvasGroup>()->alpha(); }
    bool Shown() { return splash->gameObject().activeSelf(); }

    Eng::Testing::EngineHarness harness;
    Eng::Container container;
    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
    FadingSplash* splash = nullptr;
};

TEST_F(FadingSplashTest, StaysUpLongEnoughToReadThenFadesAndReportsOnce) {
    windows->open = true;  // the game is ready at once
    int done = 0;
    splash->Remove([&] { ++done; }, 0.5f);
    harness.AdvanceSeconds(0.3);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(splash->fading());
    // From 0.6 s on screen it fades over the half second asked for.
    harness.RunUntil([&] { return splash->fading(); }, 60);
    EXPECT_GE(splash->shownSeconds(), FadingSplash::kMinimumSeconds);
    harness.AdvanceSeconds(0.25);
    EXPECT_GT(Alpha(), 0.1f);
    EXPECT_LT(Alpha(), 0.9f);
    EXPECT_EQ(done, 0);
    harness.AdvanceSeconds(0.3);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(done, 1);
    splash->Remove([&] { ++done; }, 0.5f);  // nothing left to remove: no second report
    harness.RunFrames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(FadingSplashTest, WaitsForTheGameToShowAndGivesUpWaitingAfterItsTimeout) {
    int done = 0;
    splash->Remove([&] { ++done; }, 0.0f);
    harness.AdvanceSeconds(2.0);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(splash->GetComponent<Eng::CanvasGroup>()->blocksRaycasts());
    windows->open = true;
    harness.RunFrames(2);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(done, 1);

    // A game that never opens a window is not hidden for ever.
    windows->open = false;
    splash->Show([] {}, 0.0f);
    splash->Remove([&] { ++done; }, 0.0f);
    harness.AdvanceSeconds(splash->readyTimeout - 0.5);
    EXPECT_TRUE(Shown());
    harness.AdvanceSeconds(1.0);
    harness.RunFrames(1);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace Mobrush::Content
