// End to end: the revive offer on a failed main level, with the real ad service, the
// mediation stand-in's rewarded ad and the analytics outbox.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBus.h"
#include "sdk/ads/AdWindow.h"
#include "sdk/analytics/AnalyticsOutbox.h"
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/ITimeCounter.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelFailedWindow.h"
#include "src/levels/LevelSignals.h"
#include "src/levels/revive/ReviveWindow.h"
#include "src/startup/GameStartup.h"
#include "src/ui/UiBuilder.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush {
namespace {

using namespace Halvren::LevelBased;

// Boots the real game to level 2, fails it with a fired signal, and checks that a rewarded ad
// watched to its end lets the level go on. PlayLevelTwo has to run first: it starts the game,
// completes level 1 and stops game time. The tests then act as a player would, pressing a window's
// button and running frames until the next window or ad is found. Windows are looked up afresh at
// each step, so no pointer is kept while they open and close. The ad's report is read at the end
// from the outbox file.
class ReviveOffer : public ::testing::Test {
protected:
    template <class W>
    W* Open() {
        // A window pointer that is null or of another type casts to null and is passed over.
        for (const auto& window : Eng::ProjectContext::Get().Resolve<Vorn::Ui::UiBuilder>()->CurrentWindows())
            if (auto* w = dynamic_cast<W*>(window.Get())) return w;
        return nullptr;
    }
    template <class S>
    void Fire(S signal = {}) {
        Eng::ProjectContext::Get().Resolve<Eng::SignalBus>()->Fire(signal);
    }
    // Null while no ad is in the scenes, so that RunUntil can poll it.
    Sdk::Ads::AdWindow* AdOnScreen() {
        auto windows = harness.engine().scenes().FindObjectsOfType<Sdk::Ads::AdWindow>();
        return windows.empty() ? nullptr : windows.front();
    }
    // Level 1 is the tutorial, which offers no revive: it is completed first.
    void PlayLevelTwo() {
        Content::RegisterScenes();
        Vorn::Core::StartGame(harness.engine());
        // Waits for the rewarded ad as well as the window, since the revive button is later
        // expected to be interactable.
        ASSERT_TRUE(harness.RunUntil(
            [&] { return Open<HomeWindow>() != nullptr && harness.capture().Contains("Rewarded is loaded: "); }, 900));
        harness.RunFrames(1);
        Open<HomeWindow>()->startControl->Press();
        Fire(LevelCompleting{});
        ASSERT_TRUE(harness.RunUntil([&] { return Open<LevelCompletedWindow>() != nullptr; }, 300));
        harness.RunFrames(1);
        Open<LevelCompletedWindow>()->nextButton->Press();
        ASSERT_TRUE(harness.RunUntil([&] { return Open<HomeWindow>() != nullptr; }, 600));
        harness.RunFrames(1);
        Open<HomeWindow>()->startControl->Press();
        ASSERT_EQ(Eng::ProjectContext::Get().Resolve<ILevelProvider>()->CurrentLevelNumber(), 2);
        // Game time stands still from here, so that nothing of the play ends the level by
        // itself while the ad runs (ads count their own time on the engine's clock).
        harness.engine().timeState().timeScale = 0.0;
    }

    Eng::Testing::EngineHarness harness;
};

TEST_F(ReviveOffer, AWatchedRewardedAdContinuesTheFailedLevelAndIsReported) {
    PlayLevelTwo();
    // Shared with the handler by value: the harness, a fixture member, outlives this test's
    // locals, so a plain captured reference could dangle.
    auto failing = std::make_shared<int>(0);
    // Subscribed before ProcessFail is fired, so that a failure on the very next frame is counted
    // too.
    Eng::ProjectContext::Get().Resolve<Eng::SignalBus>()->Subscribe<LevelFailing>([failing] { ++*failing; });
    Fire(ProcessFail{});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<ReviveWindow>() != nullptr; }, 10));
    harness.RunFrames(2);
    ASSERT_TRUE(Open<ReviveWindow>()->reviveButton->interactable());
    Open<ReviveWindow>()->reviveButton->Press();

    ASSERT_TRUE(harness.RunUntil([&] { return AdOnScreen() != nullptr; }, 30));
    // At most 60 * 20 = 1200 frames, which is 20 seconds at 60 frames a second.
    ASSERT_TRUE(harness.RunUntil([&] { return AdOnScreen()->ended(); }, 60 * 20));
    AdOnScreen()->Close();
    ASSERT_TRUE(harness.RunUntil([&] { return Open<ReviveWindow>() == nullptr; }, 120));
    // Leaves time for a late failure to arrive; without these frames the zero below would prove
    // little.
    harness.RunFrames(120);
    EXPECT_EQ(*failing, 0);
    EXPECT_EQ(Open<LevelFailedWindow>(), nullptr);
    EXPECT_NE(Open<GameWindow>(), nullptr);
    // Must read as running although timeScale is still 0: the counter's pause is a separate state.
    EXPECT_FALSE(Eng::ProjectContext::Get().Resolve<ITimeCounterController>()->GamePlayTimeCounter().IsPaused());

    int shown = 0;
    for (const auto& record : Sdk::AnalyticsOutbox(harness.dataDir() / Sdk::AnalyticsOutbox::FileName).ReadEvents()) {
        if (record.name != "ShowAdInt") continue;
        ++shown;
        EXPECT_EQ(record.platform, "firebase");
        // Stops here on a wrong size, because the next lines index both parameters.
        ASSERT_EQ(record.parameters.size(), 2u);
        EXPECT_EQ(record.parameters[0], (Sdk::AnalyticsParameter{"level", std::int64_t{2}}));
        EXPECT_EQ(record.parameters[1], (Sdk::AnalyticsParameter{"placement", std::string("Revive")}));
    }
    // Also fails when the loop above matched no event at all.
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace Mobrush
