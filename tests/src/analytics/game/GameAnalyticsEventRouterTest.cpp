// The level and ad events through the level module's real flows.
#include "src/analytics/game/GameAnalyticsEventRouter.h"

#include <gtest/gtest.h>

#include "src/ads/AdsSignals.h"
#include "src/analytics/game/GameAnalyticsInstaller.h"
#include "tests/src/analytics/game/RecordingAnalytics.h"
#include "tests/src/levels/LevelWorld.h"

namespace Halvren::Analytics {
namespace {

namespace Ads = Halvren::Core::Advertising;
using namespace Halvren::LevelBased;

// The level module and the game analytics module over a recording analytics service, on
// level `level` (3 is a main level).
class GameEventsWorld {
public:
    // Plays levels through the level module and checks the analytics events that result. The
    // function given to the level world adds the recording analytics and the ad signals to its
    // container and then runs the installer, after which the wanted level is restored. Tests press
    // the windows' buttons, fire level signals or fire ad signals on the bus, and read the events
    // back by name from the recording analytics.
    explicit GameEventsWorld(int level = 3)
        : world({}, {}, [this](Eng::Container& c) {
              c.Bind<Vorn::Analytics::IAnalytics>().FromInstance(analytics);
              // Both signals are declared before the installer runs, and the ad test below fires
              // them straight on the bus.
              c.Resolve<Eng::SignalBus>()->DeclareSignal<Ads::InterstitialAdWatched>();
              c.Resolve<Eng::SignalBus>()->DeclareSignal<Ads::RewardedAdWatched>();
              c.Inject(installer);
              installer.InstallBindings();
          }) {
        world.Restore(level);
    }

    // From the home window into play.
    void Play() {
        world.Fire(SwitchingToHome{});
        // A failed assertion returns from Play only; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(world.harness.RunUntil([&] { return world.Open<HomeWindow>() != nullptr; }, 120));
        world.harness.RunFrames(1);
        world.Open<HomeWindow>()->startControl->Press();
    }

    std::shared_ptr<Testing::RecordingAnalytics> analytics = std::make_shared<Testing::RecordingAnalytics>();
    GameAnalyticsInstaller installer;
    // Declared last because the function passed to it uses the analytics and the installer, which
    // therefore exist before it and outlive it.
    LevelBased::Testing::LevelWorld world;
};

TEST(GameAnalyticsEventRouter, StartingALevelSendsItsNumber) {
    GameEventsWorld game(3);
    game.Play();
    const auto started = game.analytics->Named("LevelStarted");
    // Exactly one event: passing through the home window must not send a start of its own.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].tag, "firebase");
    EXPECT_EQ(started[0].Keys(), std::vector<std::string>{"level"});
    EXPECT_EQ(started[0].Get<std::int32_t>("level"), 3);
}

// One way of ending a level: the flag picks the signal to fire, and the text is the result
// expected in the event.
struct EndCase {
    const char* name;
    bool completes;
    const char* result;
};

class GameAnalyticsLevelEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(GameAnalyticsLevelEnd, EndingALevelSendsItsResultAndBothTimes) {
    GameEventsWorld game(3);
    game.world.harness.RunFrames(60);  // a second on the home screen counts in the total only
    game.Play();
    // At 60 frames a second these 120 frames are the two seconds expected as playTime.
    game.world.harness.RunFrames(120);
    if (GetParam().completes) game.world.Fire(LevelCompleting{});
    else game.world.Fire(LevelFailing{});
    game.world.harness.RunFrames(120);  // play has stopped: nothing more is counted

    const auto ended = game.analytics->Named("LevelEnded");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].tag, "firebase");
    EXPECT_EQ(ended[0].Keys(), (std::vector<std::string>{"level", "result", "playTime", "totalTime"}));
    EXPECT_EQ(ended[0].Get<std::int32_t>("level"), 3);
    EXPECT_EQ(ended[0].Get<std::string>("result"), GetParam().result);
    // The tolerance of 0.05 seconds is about three frames, which leaves room for the frames around
    // the start and end of play.
    EXPECT_NEAR(ended[0].Get<float>("playTime"), 2.0f, 0.05f);
    // The total also holds the 60 frames run before play, so it must be about a second longer; 0.9
    // leaves some slack.
    EXPECT_GT(ended[0].Get<float>("totalTime"), ended[0].Get<float>("playTime") + 0.9f);
}

// The result text is matched exactly as sent, "loose" included.
INSTANTIATE_TEST_SUITE_P(Results, GameAnalyticsLevelEnd,
                         ::testing::Values(EndCase{"Completed", true, "win"}, EndCase{"Failed", false, "loose"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameAnalyticsEventRouter, CompletingThenNextSendsTheCompletedLevelsNumber) {
    GameEventsWorld game(2);
    game.Play();
    game.world.Fire(LevelCompleting{});
    // The button exists only once the window is open, so frames are run until it appears.
    ASSERT_TRUE(game.world.harness.RunUntil([&] { return game.world.Open<LevelCompletedWindow>() != nullptr; }, 200));
    game.world.harness.RunFrames(1);
    game.world.Open<LevelCompletedWindow>()->nextButton->Press();
    ASSERT_TRUE(game.world.harness.RunUntil([&] { return game.world.Open<HomeWindow>() != nullptr; }, 200));
    game.world.harness.RunFrames(1);
    // Starts play a second time, now on the level that follows the completed one.
    game.world.Open<HomeWindow>()->startControl->Press();

    const auto ended = game.analytics->Named("LevelEnded");
    const auto started = game.analytics->Named("LevelStarted");
    ASSERT_EQ(ended.size(), 1u);
    ASSERT_EQ(started.size(), 2u);
    // The end event has to carry the level that was played, 2, while the second start already
    // carries 3.
    EXPECT_EQ(ended[0].Get<std::int32_t>("level"), 2);
    EXPECT_EQ(started[1].Get<std::int32_t>("level"), 3);
}

TEST(GameAnalyticsEventRouter, EveryAdShowIsSentWithItsPlacementWhateverItsResult) {
    GameEventsWorld game(3);
    // No level is played here, so the number in the events comes from the restored level. The
    // rewarded ad was closed early and is still reported.
    game.world.bus->Fire(Ads::RewardedAdWatched{"Revive", Ads::AdWatchResult::Closed});
    game.world.bus->Fire(Ads::InterstitialAdWatched{"LevelCompleted", Ads::AdWatchResult::Watched});
    // Rewarded and interstitial ads share this one event name, so only the placement tells the two
    // events apart.
    const auto shown = game.analytics->Named("ShowAdInt");
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& event : shown) {
        EXPECT_EQ(event.tag, "firebase");
        EXPECT_EQ(event.Keys(), (std::vector<std::string>{"level", "placement"}));
        EXPECT_EQ(event.Get<std::int32_t>("level"), 3);
    }
    // Events are kept in the order the signals were fired.
    EXPECT_EQ(shown[0].Get<std::string>("placement"), "Revive");
    EXPECT_EQ(shown[1].Get<std::string>("placement"), "LevelCompleted");
}

}  // namespace
}  // namespace Halvren::Analytics
