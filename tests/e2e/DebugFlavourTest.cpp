// End to end in the Debug flavour: a tester taps the debug button on the touch screen, the
// panel opens over the game, its "Time Scale" slider changes the game's time scale, and its
// "Level" tab jumps to a level and completes it.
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
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelSignals.h"
#include "src/levels/LevelState.h"
#include "src/levels/debug/ChooseLevelDebug.h"
#include "src/levels/debug/LevelConfigDebug.h"
#include "src/levels/debug/LevelDebug.h"
#include "src/startup/GameStartup.h"
#include "tests/e2e/GameProbes.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/UiTaps.h"

namespace Mobrush {
namespace {

// Boots the real game on a headless engine harness and drives its debug panel, mostly by synthetic
// touches. BootToGame must come first in a test, since the other helpers search scenes that exist
// only once the game runs. Taps are fed to the touch device and take effect as frames run, so the
// tests run frames or wait on a condition before they look at the result. What the panel did is
// then read from the game itself: the time scale, the level provider, the level state, the save
// file and the log.
class DebugFlavourTest : public ::testing::Test {
protected:
    // Waits first for the project context, because the signal bus is resolved from it, and then
    // for the game scene's signal. It returns void since ASSERT macros need that; a failed wait
    // leaves only this helper, and the test body goes on.
    void BootToGame() {
        Content::RegisterScenes();
        Vorn::Core::StartGame(harness.engine(), Vorn::Core::kFirstScene);
        ASSERT_TRUE(harness.RunUntil([] { return Eng::ProjectContext::IsBuilt(); }, 5));
        // Subscribing before further frames run matters: a signal fired earlier would be missed,
        // and the wait below would run to its limit.
        Eng::ProjectContext::Get().Resolve<Eng::SignalBus>()->Subscribe<Halvren::Flow::GameSceneLoaded>([this] {
            gameLoaded = true;
        });
        ASSERT_TRUE(harness.RunUntil([this] { return gameLoaded; }, 600));
    }
    template <class T>
    T* Find() {
        // Null when the loaded scenes hold no T, which the tests also use to assert that the panel
        // is absent. With several matches the first one found is returned.
        auto found = harness.engine().scenes().FindObjectsOfType<T>();
        return found.empty() ? nullptr : found.front();
    }
    // A finger down and up at a screen point, through the devices, the input update and the
    // UI's pointer routing, as a phone's touch screen feeds them.
    void Tap(Eng::Vec2 screenPoint) {
        auto& touch = Eng::Input::Devices().touchscreen();
        // The same touch id, 7, goes into both calls so that the release belongs to this press.
        // The frame between them lets the UI see the finger down before it comes up.
        touch.FeedTouchBegan(7, screenPoint);
        harness.RunFrames(1);
        touch.FeedTouchEnded(7, screenPoint);
        harness.RunFrames(1);
    }
    // Maps a normalised position in the rect, {0, 0} and {1, 1} being opposite corners, to a point
    // for Tap. World x and y are used directly as screen coordinates and z is dropped.
    static Eng::Vec2 PointIn(const Eng::RectTransform& rect, Eng::Vec2 normalized) {
        const Eng::Vec3 p = rect.WorldPointAt(normalized);
        return {p.x, p.y};
    }

    void TapObject(const Eng::GameObject& object) { Tap(Eng::Testing::ScreenCentreOf(object)); }
    // The debug button opens the panel, whose "Level" tab is then tapped.
    Vorn::Debug::DebugPanel* OpenLevelTab() {
        TapObject(Find<Vorn::Debug::DebugButton>()->gameObject());
        harness.RunFrames(2);
        Vorn::Debug::DebugPanel* panel = Find<Vorn::Debug::DebugPanel>();
        if (!panel) return nullptr;
        // Tabs are reached by position here; the level test checks that the one at index 1 is
        // labelled "Level".
        TapObject(panel->tabs()[1]->gameObject());
        harness.RunFrames(2);  // the page lays its new sections out
        return panel;
    }

    Eng::Testing::EngineHarness harness;
    // Set by the signal handler and not cleared by BootToGame, so a test that boots twice must
    // reset it in between.
    bool gameLoaded = false;
};

TEST_F(DebugFlavourTest, TheDebugButtonOpensThePanelByATapAndTimeScaleSteersTheGame) {
    BootToGame();
    Vorn::Debug::DebugButton* button = Find<Vorn::Debug::DebugButton>();
    ASSERT_NE(button, nullptr);
    // The panel does not exist until the button is tapped, so finding one later proves that the
    // tap created it.
    EXPECT_EQ(Find<Vorn::Debug::DebugPanel>(), nullptr);
    EXPECT_EQ(Eng::Time::timeScale(), 1.0);

    Tap(PointIn(*Eng::GetRectTransform(button->gameObject()), {0.5f, 0.5f}));
    harness.RunFrames(2);
    Vorn::Debug::DebugPanel* panel = Find<Vorn::Debug::DebugPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->currentTab(), nullptr);
    EXPECT_EQ(panel->currentTab()->label->text(), "Main");

    Vorn::Debug::RuntimeOptionView* timeScale = nullptr;
    // Options share one view type, so the slider is picked out by its option's name.
    for (auto* view : harness.engine().scenes().FindObjectsOfType<Vorn::Debug::RuntimeOptionView>())
        if (view->option() && view->option()->Name == "Time Scale") timeScale = view;
    ASSERT_NE(timeScale, nullptr);
    // Two thirds along the track of 0 to 3.
    Tap(PointIn(*Eng::GetRectTransform(timeScale->slider->gameObject()), {2.0f / 3.0f, 0.5f}));
    // Two thirds of a range of 3 is 2.0. The tolerance of 0.02 is under one percent of the track,
    // room for a small offset between the tapped point and the value.
    EXPECT_NEAR(Eng::Time::timeScale(), 2.0, 0.02);
    // The expected text is formatted from the scale actually reached, because the tap may land
    // slightly off 2.0.
    EXPECT_EQ(timeScale->valueText->text(), Vorn::Debug::RuntimeOptionView::Format(static_cast<float>(Eng::Time::timeScale())));

    // A second tap of the button, under the open panel, opens no second one.
    Tap(PointIn(*Eng::GetRectTransform(button->gameObject()), {0.5f, 0.5f}));
    EXPECT_EQ(harness.engine().scenes().FindObjectsOfType<Vorn::Debug::DebugPanel>().size(), 1u);

    Testing::ExpectNoErrors(harness);
}

// Sets the scale in one launch and reads it in the next without opening the panel there, so the
// value can only come from what was stored.
TEST_F(DebugFlavourTest, TheStoredTimeScaleAppliesAtTheNextStart) {
    BootToGame();
    Find<Vorn::Debug::DebugButton>()->ShowDebugPanel();
    harness.RunFrames(2);
    for (auto* view : harness.engine().scenes().FindObjectsOfType<Vorn::Debug::RuntimeOptionView>())
        if (view->option()->Name == "Time Scale") view->slider->SetValue(0.5f);
    // An exact comparison works because 0.5 has an exact binary form in both float and double.
    EXPECT_EQ(Eng::Time::timeScale(), 0.5);

    harness.Restart();
    // Left true from the first launch, the flag would end the second boot's wait before the new
    // game scene had loaded.
    gameLoaded = false;
    BootToGame();
    EXPECT_EQ(Eng::Time::timeScale(), 0.5);
}

// Goes from level 1 to level 5 through the panel while level 1 is being played, then completes
// level 5 and expects level 6 at home and in the save.
TEST_F(DebugFlavourTest, TheLevelTabJumpsToATypedLevelByTapsAndCompletesIt) {
    using namespace Halvren::LevelBased;
    BootToGame();
    auto levels = Eng::ProjectContext::Get().Resolve<ILevelProvider>();
    auto state = Eng::ProjectContext::Get().Resolve<ILevelStateProvider>();
    ASSERT_TRUE(harness.RunUntil([] { return Testing::HomeTitle() == "Level 1"; }, 600));
    Eng::Testing::TapScreen(harness, {540.0f, 1200.0f});
    ASSERT_TRUE(harness.RunUntil([] { return Testing::OpenWindow<GameWindow>() != nullptr; }, 60));

    Vorn::Debug::DebugPanel* panel = OpenLevelTab();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->currentTab()->label->text(), "Level");
    auto* chooser = Find<Debug::ChooseLevelDebug>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->field->text(), "1");
    // The field takes the focus from a tap; then the keyboard types over the 1.
    TapObject(chooser->field->gameObject());
    // Key strokes go to the focused field, so without focus the typing below would not reach it.
    ASSERT_TRUE(chooser->field->isFocused());
    Eng::Input::Keyboard& keyboard = Eng::Input::Devices().keyboard();
    // Backspace removes the prefilled 1; without it the 5 would join the old digit instead of
    // replacing it. Enter then ends the edit.
    keyboard.FeedKeyStroke(Eng::Input::Key::Backspace);
    keyboard.FeedText("5");
    keyboard.FeedKeyStroke(Eng::Input::Key::Enter);
    harness.RunFrames(1);
    EXPECT_EQ(chooser->CurrentLevel(), 5);

    TapObject(*chooser->gameObject().Find("MoveTo"));
    // Latched inside the wait's condition, so a home window that opens and closes again before the
    // level starts is still noticed.
    bool homeShown = false;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            homeShown = homeShown || Testing::OpenWindow<HomeWindow>() != nullptr;
            // All three must hold together: the number alone could change before the new level has
            // started and its window is open.
            return levels->CurrentLevelNumber() == 5 && state->CurrentState() == LevelState::Started &&
                   Testing::OpenWindow<GameWindow>() != nullptr;
        },
        600));
    EXPECT_FALSE(homeShown);
    // The jump closes the panel by itself, which is why OpenLevelTab has to open it again below.
    EXPECT_EQ(Find<Vorn::Debug::DebugPanel>(), nullptr);
    EXPECT_EQ(Testing::SavedLevelWhenWritten(harness, 5), 5);

    // The record view shows level 5's record; Complete ends the level as a finished fight does.
    panel = OpenLevelTab();
    ASSERT_NE(panel, nullptr);
    auto* record = Find<Debug::LevelConfigDebug>();
    ASSERT_NE(record, nullptr);
    // A fatal check, since the next line indexes into the list.
    ASSERT_EQ(record->lines().size(), 6u);
    EXPECT_EQ(record->lines()[0]->text(), "LevelId: <b>" + levels->CurrentLevel()->Config().LevelId + "</b>");
    TapObject(*Find<Debug::LevelDebug>()->gameObject().Find("Complete"));
    // Tapping Complete only begins the completion; the completed window follows after a delay,
    // hence the wait further down.
    EXPECT_EQ(state->CurrentState(), LevelState::Completing);
    // The panel lies over the game, so it is closed before the completed window's button has to
    // receive a tap.
    TapObject(*panel->gameObject().Find("Close"));
    ASSERT_TRUE(harness.RunUntil([] { return Testing::OpenWindow<LevelCompletedWindow>() != nullptr; }, 300));
    harness.RunFrames(20);  // it pops in
    TapObject(Testing::OpenWindow<LevelCompletedWindow>()->nextButton->gameObject());

    // Finishing level 5 normally leads through the home screen, unlike the jump, and the number
    // moves on from 5 to 6.
    ASSERT_TRUE(harness.RunUntil([] { return Testing::HomeTitle() == "Level 6"; }, 600));
    EXPECT_EQ(levels->CurrentLevelNumber(), 6);
    EXPECT_EQ(Testing::SavedLevelWhenWritten(harness, 6), 6);
    Testing::ExpectNoErrors(harness);
}

// Here level 1 is only prepared and its home window is open when the jump comes, so that window
// has to go away without starting its own level.
TEST_F(DebugFlavourTest, AJumpFromTheHomeScreenPlaysTheChosenLevelWithoutAStaleHomeWindow) {
    using namespace Halvren::LevelBased;
    BootToGame();
    auto levels = Eng::ProjectContext::Get().Resolve<ILevelProvider>();
    auto state = Eng::ProjectContext::Get().Resolve<ILevelStateProvider>();
    ASSERT_TRUE(harness.RunUntil([] { return Testing::HomeTitle() == "Level 1"; }, 600));
    int starts = 0;
    // Subscribed after the home screen is up and before the jump, so the count covers the starts
    // the jump causes. The handler holds a reference to the local counter.
    Eng::ProjectContext::Get().Resolve<Eng::SignalBus>()->Subscribe<LevelStarted>([&] { ++starts; });

    ASSERT_NE(OpenLevelTab(), nullptr);
    auto* chooser = Find<Debug::ChooseLevelDebug>();
    ASSERT_NE(chooser, nullptr);
    // Sets the text through the field's own calls instead of the keyboard; deactivating ends the
    // edit before MoveTo is tapped.
    chooser->field->ActivateInputField();
    chooser->field->SetText("3");
    chooser->field->DeactivateInputField();
    TapObject(*chooser->gameObject().Find("MoveTo"));
    ASSERT_TRUE(harness.RunUntil(
        [&] { return state->CurrentState() == LevelState::Started && Testing::OpenWindow<GameWindow>() != nullptr; }, 600));
    // Extra frames give a late home window or a second start time to show up before the checks.
    harness.RunFrames(60);  // the windows settle
    EXPECT_EQ(levels->CurrentLevelNumber(), 3);
    EXPECT_EQ(Testing::OpenWindow<HomeWindow>(), nullptr) << Testing::HomeTitle();
    // Exactly one start means that level 3 began once and the prepared level 1 did not begin as
    // well.
    EXPECT_EQ(starts, 1);
    Testing::ExpectNoErrors(harness);
}

}  // namespace
}  // namespace Mobrush
