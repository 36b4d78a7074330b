// End to end in the Debug flavour: a tester taps the debug button on the touch screen, the
// panel opens over the game, and its "Time Scale" slider changes the game's time scale.
#include <gtest/gtest.h>

#include <string>

#include "content/scenes/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBus.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Slider.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/debug/DebugButton.h"
#include "src/debug/DebugPanel.h"
#include "src/debug/RuntimeOptionView.h"
#include "src/startup/GameStartup.h"
#include "tests/e2e/StartupReports.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush {
namespace {

class DebugFlavourTest : public ::testing::Test {
protected:
    void BootToGame() {
        Content::RegisterScenes();
        Vorn::Core::StartGame(harness.engine(), Vorn::Core::kFirstScene);
        ASSERT_TRUE(harness.RunUntil([] { return Eng::ProjectContext::IsBuilt(); }, 5));
        Eng::ProjectContext::Get().Resolve<Eng::SignalBus>()->Subscribe<Halvren::Flow::GameSceneLoaded>([this] {
            gameLoaded = true;
        });
        ASSERT_TRUE(harness.RunUntil([this] { return gameLoaded; }, 600));
    }
    template <class T>
    T* Find() {
        auto found = harness.engine().scenes().FindObjectsOfType<T>();
        return found.empty() ? nullptr : found.front();
    }
    // A finger down and up at a screen point, through the devices, the input update and the
    // UI's pointer routing, as a phone's touch screen feeds them.
    void Tap(Eng::Vec2 screenPoint) {
        auto& touch = Eng::Input::Devices().touchscreen();
        touch.FeedTouchBegan(7, screenPoint);
        harness.RunFrames(1);
        touch.FeedTouchEnded(7, screenPoint);
        harness.RunFrames(1);
    }
    static Eng::Vec2 PointIn(const Eng::RectTransform& rect, Eng::Vec2 normalized) {
        const Eng::Vec3 p = rect.WorldPointAt(normalized);
        return {p.x, p.y};
    }

    Eng::Testing::EngineHarness harness;
    bool gameLoaded = false;
};

TEST_F(DebugFlavourTest, TheDebugButtonOpensThePanelByATapAndTimeScaleSteersTheGame) {
    BootToGame();
    Vorn::Debug::DebugButton* button = Find<Vorn::Debug::DebugButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Find<Vorn::Debug::DebugPanel>(), nullptr);
    EXPECT_EQ(Eng::Time::timeScale(), 1.0);

    Tap(PointIn(*Eng::GetRectTransform(button->gameObject()), {0.5f, 0.5f}));
    harness.RunFrames(2);
    Vorn::Debug::DebugPanel* panel = Find<Vorn::Debug::DebugPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->currentTab(), nullptr);
    EXPECT_EQ(panel->currentTab()->label->text(), "Main");

    Vorn::Debug::RuntimeOptionView* timeScale = nullptr;
    for (auto* view : harness.engine().scenes().FindObjectsOfType<Vorn::Debug::RuntimeOptionView>())
        if (view->option() && view->option()->Name == "Time Scale") timeScale = view;
    ASSERT_NE(timeScale, nullptr);
    // Two thirds along the track of 0 to 3.
    Tap(PointIn(*Eng::GetRectTransform(timeScale->slider->gameObject()), {2.0f / 3.0f, 0.5f}));
    EXPECT_NEAR(Eng::Time::timeScale(), 2.0, 0.02);
    EXPECT_EQ(timeScale->valueText->text(), Vorn::Debug::RuntimeOptionView::Format(static_cast<float>(Eng::Time::timeScale())));

    // A second tap of the button, under the open panel, opens no second one.
    Tap(PointIn(*Eng::GetRectTransform(button->gameObject()), {0.5f, 0.5f}));
    EXPECT_EQ(harness.engine().scenes().FindObjectsOfType<Vorn::Debug::DebugPanel>().size(), 1u);

    for (const auto& line : harness.capture().lines()) {
        if (Testing::IsExpectedStartupReport(line.text)) continue;
        EXPECT_TRUE(line.level == Eng::LogLevel::Info || line.level == Eng::LogLevel::Warning) << line.text;
    }
}

TEST_F(DebugFlavourTest, TheStoredTimeScaleAppliesAtTheNextStart) {
    BootToGame();
    Find<Vorn::Debug::DebugButton>()->ShowDebugPanel();
    harness.RunFrames(2);
    for (auto* view : harness.engine().scenes().FindObjectsOfType<Vorn::Debug::RuntimeOptionView>())
        if (view->option()->Name == "Time Scale") view->slider->SetValue(0.5f);
    EXPECT_EQ(Eng::Time::timeScale(), 0.5);

    harness.Restart();
    gameLoaded = false;
    BootToGame();
    EXPECT_EQ(Eng::Time::timeScale(), 0.5);
}

}  // namespace
}  // namespace Mobrush
