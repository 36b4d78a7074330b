// The mediation provider over the scripted SDK stand-in: start-up, loads and their retries,
// and how each show ends.
#include "src/ads/ApplovinMaxAdProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "engine/async/MainThread.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "src/ads/ApplovinMaxAdsInstaller.h"
#include "tests/support/EngineHarness.h"

namespace Halvren::Core::Advertising {
namespace {

using Sdk::Ads::AdFormat;
using Sdk::Ads::LoadScript;
using Sdk::Ads::ShowScript;

// Each id has its own text, so a line in the SDK journal or in the captured log shows which format
// it concerns.
AppLovinMaxSettings ValidSettings() {
    AppLovinMaxSettings settings;
    settings.SdkKey = "test-key";
    settings.AndroidInterstitialAdUnitId = "inter-unit";
    settings.AndroidRewardedAdUnitId = "rewarded-unit";
    settings.AndroidBannerAdUnitId = "banner-unit";
    return settings;
}

// These times set the frame budgets of the tests below. Start-up takes 1 second and a load half a
// second, so the first ads are ready after about 1.5 seconds, or 90 frames at 60 a second. A full
// fill rate and a fixed seed make unscripted loads succeed the same way in each run.
Sdk::Ads::SandboxSettings Sandbox() {
    Sdk::Ads::SandboxSettings sandbox;
    sandbox.initDelaySeconds = 1.0;
    sandbox.loadLatencySeconds = 0.5;
    sandbox.fillRate = 1.0;
    sandbox.interstitialSeconds = 5.0;
    sandbox.rewardedSeconds = 10.0;
    sandbox.seed = 7;
    return sandbox;
}

// The real provider runs against a scripted SDK. Scripts for loads and shows are queued on `sdk`,
// Start creates and starts the provider, and running frames lets the delays pass and the callbacks
// arrive. Tests then read the task of the show, the journal of SDK calls and the captured log.
class ApplovinMaxAdProviderTest : public ::testing::Test {
protected:
    // The callback mode is set before the provider starts, so the start-up callbacks already
    // follow it. The provider receives a function that returns the settings, and passing an empty
    // optional imitates settings that are absent.
    void Start(std::optional<AppLovinMaxSettings> settings = ValidSettings(),
               Sdk::CallbackMode mode = Sdk::CallbackMode::MainThread) {
        sdk->SetCallbackMode(mode);
        provider = std::make_shared<ApplovinMaxAdProvider>(sdk, [settings] { return settings; });
        provider->Start();
    }
    bool BothLoaded() { return provider->HasInterstitialVideos() && provider->HasRewardedVideos(); }
    // Until both formats are loaded and the provider heard of it.
    bool WaitLoaded() {
        return harness.RunUntil(
            [&] {
                return BothLoaded() && harness.capture().Contains("Interstitial is loaded") &&
                       harness.capture().Contains("Rewarded is loaded");
            },
            200);
    }
    // Matches whole journal lines. The captured log is different: its Contains and Count look for
    // part of a message.
    std::size_t Count(const std::string& line) {
        const auto journal = sdk->Journal();
        return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), line));
    }
    // The engine times at which the SDK was asked to load the interstitial, over `seconds`.
    std::vector<double> InterstitialLoadTimes(double seconds) {
        std::vector<double> times;
        // Loads made before this call are left out, so a second call on the same SDK reports just
        // the new ones.
        const std::size_t before = Count("load INTER inter-unit");
        const double end = Eng::Time::realtimeSinceStartup() + seconds;
        while (Eng::Time::realtimeSinceStartup() < end) {
            harness.RunFrames(1);
            // Loads are noticed after a frame has run, so each time is accurate to about a frame.
            // The loop adds one entry per load, which keeps the count right even if two happen
            // within one frame.
            while (before + times.size() < Count("load INTER inter-unit"))
                times.push_back(Eng::Time::realtimeSinceStartup());
        }
        return times;
    }
    // The default 1200 frames are 20 seconds, twice the length of a full rewarded ad. The task is
    // returned even if the limit ran out, so callers check IsCompleted before they read the
    // result.
    Eng::Task<AdWatchResult> RunToEnd(Eng::Task<AdWatchResult> show, int frames = 1200) {
        harness.RunUntil([&] { return show.IsCompleted(); }, frames);
        return show;
    }

    Eng::Testing::EngineHarness harness;
    std::shared_ptr<Sdk::Ads::MediationSdk> sdk =
        std::make_shared<Sdk::Ads::MediationSdk>(Sandbox());
    // Null until Start, so SDK scripts can be prepared first and no provider exists before the
    // settings are chosen.
    std::shared_ptr<ApplovinMaxAdProvider> provider;
};

TEST_F(ApplovinMaxAdProviderTest, StaysUninitialisedWithoutSettingsOrKey) {
    // Two ways of being unconfigured are treated alike: no settings at all, and default settings
    // with nothing filled in.
    for (std::optional<AppLovinMaxSettings> settings :
         {std::optional<AppLovinMaxSettings>{},
          std::optional<AppLovinMaxSettings>{AppLovinMaxSettings{}}}) {
        // A fresh SDK for each round, so the journal check cannot be affected by the previous one.
        sdk = std::make_shared<Sdk::Ads::MediationSdk>(Sandbox());
        Start(settings);
        // 300 frames are 5 seconds, well past the 1 second start-up. A delayed initialisation
        // would have shown up in the journal by then.
        harness.RunFrames(300);
        EXPECT_TRUE(sdk->Journal().empty());
        EXPECT_FALSE(provider->HasInterstitialVideos());
        EXPECT_FALSE(provider->HasRewardedVideoAndNotCapped("Revive"));
        // Without an SDK no callback would ever end the show, so the provider answers at once
        // instead of leaving the caller waiting.
        auto shown = provider->ShowRewardedAd("Revive");
        ASSERT_TRUE(shown.IsCompleted());
        EXPECT_EQ(shown.Result(), AdWatchResult::NotAvailable);
    }
}

TEST_F(ApplovinMaxAdProviderTest, InitialisesTheSdkThenLoadsBothFormatsAndTellsTheListeners) {
    std::vector<bool> rewarded;
    Start();
    // Added after Start, yet nothing is missed: start-up and the first load take about 1.5 seconds
    // of frames, and none has run.
    provider->AddRewardedAdAvailabilityChanged(
        [&](bool available) { rewarded.push_back(available); });
    EXPECT_FALSE(BothLoaded());
    ASSERT_TRUE(WaitLoaded());
    harness.RunFrames(1);
    const auto journal = sdk->Journal();
    ASSERT_GE(journal.size(), 4u);
    // The key has to reach the SDK before initialisation. Loads and the banner come after both.
    EXPECT_EQ(journal[0], "set sdk key");
    EXPECT_EQ(journal[1], "initialize");
    EXPECT_EQ(Count("create banner banner-unit"), 1u);
    // Exactly one notification for the first load, with no earlier `false` while the ad was still
    // missing.
    EXPECT_EQ(rewarded, std::vector<bool>{true});
    EXPECT_TRUE(harness.capture().Contains("AppLovin Max SDK is initializing"));
    EXPECT_TRUE(
        harness.capture().Contains("Interstitial is loaded: [AdInfo adUnitIdentifier: inter-unit"));
    EXPECT_TRUE(
        harness.capture().Contains("Rewarded is loaded: [AdInfo adUnitIdentifier: rewarded-unit"));
    // The key goes to the SDK only.
    EXPECT_FALSE(harness.capture().Contains("test-key"));
}

TEST_F(ApplovinMaxAdProviderTest, RetriesFailedLoadsAfterGrowingWaitsThatASuccessResets) {
    // Scripts are used up one per load: three failures, then a fill.
    for (int i = 0; i < 3; ++i) sdk->ScriptLoad(AdFormat::Interstitial, LoadScript::Failed());
    sdk->ScriptLoad(AdFormat::Interstitial, LoadScript::Filled());
    Start();
    // The first load comes at about 1 second and fails at 1.5. Waits of 2, 4 and 8 seconds put the
    // others at about 3.5, 8 and 16.5, and the last is filled at 17, so four loads fit into the 20
    // seconds.
    std::vector<double> loads = InterstitialLoadTimes(20.0);
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(provider->attemptLoadInterstitial(), 0);
    // Each wait follows the failure, which comes a load latency (0.5 s) after its load.
    const double latency = 0.5;
    // A tolerance of three frames, because both retries and measurements happen on frame
    // boundaries.
    const double frames = 3.0 / 60.0;
    EXPECT_NEAR(loads[1] - loads[0] - latency, 2.0, frames);
    EXPECT_NEAR(loads[2] - loads[1] - latency, 4.0, frames);
    EXPECT_NEAR(loads[3] - loads[2] - latency, 8.0, frames);
    EXPECT_TRUE(provider->HasInterstitialVideos());

    // After the success the next failure waits 2 s again: a display failure asks for a new
    // interstitial, which fails.
    sdk->ScriptShow(AdFormat::Interstitial, ShowScript::FailToDisplay());
    sdk->ScriptLoad(AdFormat::Interstitial, LoadScript::Failed());
    // The display failure leads to a new load straight away. That one fails half a second later
    // and is retried after 2 seconds, so both loads fall within the 5 second window. A counter
    // that had not been reset would have waited 16 seconds.
    auto shown = provider->ShowInterstitialAd("LevelCompleted");
    loads = InterstitialLoadTimes(5.0);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_NEAR(loads[1] - loads[0] - latency, 2.0, frames);
    // An ad that could not be displayed ends as Closed, while NotAvailable is what a load failure
    // gives.
    EXPECT_EQ(shown.Result(), AdWatchResult::Closed);
    EXPECT_TRUE(harness.capture().Contains(
        "Failed to load interstitial: inter-unit. Error: [ErrorInfo code: 204"));
}

TEST_F(ApplovinMaxAdProviderTest, WaitsStopGrowingAtTheMaximum) {
    // Seven failures go past the point where doubling stops: the fifth gives 32 seconds, and the
    // sixth and seventh would give 64 and 128 but stay at 32.
    for (int i = 0; i < 7; ++i)
        sdk->ScriptLoad(AdFormat::Rewarded, LoadScript::Failed(Sdk::Ads::ErrorCode::NoFill, 0.0));
    Start();
    // 2 + 4 + 8 + 16 + 32 + 32 seconds of waits, then the seventh failure.
    harness.RunUntil([&] { return provider->attemptLoadRewarded() == 7; }, 60 * 100);
    EXPECT_EQ(provider->attemptLoadRewarded(), 7);
    const double seventhFailure = Eng::Time::realtimeSinceStartup();
    // The eighth load follows the seventh failure. The limit of 40 seconds leaves room for the 32
    // second wait, but would run out before a doubled one ended.
    harness.RunUntil([&] { return Count("load REWARDED rewarded-unit") == 8; }, 60 * 40);
    EXPECT_NEAR(Eng::Time::realtimeSinceStartup() - seventhFailure, 32.0, 3.0 / 60.0);
}

TEST_F(ApplovinMaxAdProviderTest, AnInterstitialLoadFailureEndsAPendingShowWithNotAvailable) {
    Start();
    ASSERT_TRUE(WaitLoaded());
    // The interstitial lasts 5 seconds, so after five frames it is still on screen and its task is
    // open.
    auto shown = provider->ShowInterstitialAd("LevelFailed");
    harness.RunFrames(5);
    EXPECT_FALSE(shown.IsCompleted());
    // A load of the unit (a late retry, say) fails while the ad is on screen.
    sdk->ScriptLoad(AdFormat::Interstitial, LoadScript::Failed());
    // Asked of the SDK directly, past the provider, whose load callback still receives the
    // failure. It arrives after half a second, and the 2 seconds allowed below end before the ad
    // would, so the result cannot come from the ad's normal close.
    sdk->LoadInterstitial("inter-unit");
    RunToEnd(shown, 120);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), AdWatchResult::NotAvailable);
}

TEST_F(ApplovinMaxAdProviderTest, ARewardedLoadFailureDoesNotEndARewardedShow) {
    Start();
    ASSERT_TRUE(WaitLoaded());
    auto shown = provider->ShowRewardedAd("Revive");
    sdk->ScriptLoad(AdFormat::Rewarded, LoadScript::Failed());
    sdk->LoadRewardedAd("rewarded-unit");
    // Two seconds are enough for the load to fail and too short for the 10 second ad to finish.
    // The log check that follows proves the failure did arrive, so the open task means it was
    // ignored for the show and not merely late.
    harness.RunFrames(120);
    EXPECT_TRUE(harness.capture().Contains("Failed to load rewarded: rewarded-unit. Error : "));
    EXPECT_FALSE(shown.IsCompleted());
    // The user's close is what ends the show, and without a reward the result is Closed.
    sdk->PressClose();
    RunToEnd(shown, 60);
    EXPECT_EQ(shown.Result(), AdWatchResult::Closed);
}

struct RewardedCase {
    const char* name;
    ShowScript script;
    AdWatchResult result;
    // Part of a log message. It shows which SDK callback was heard, something the result alone
    // cannot tell because three of the cases end as Closed.
    const char* logged;
};
void PrintTo(const RewardedCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds parameters to a fixture that plain TEST_F tests also use, so both kinds
// share the same set-up.
class RewardedShows : public ApplovinMaxAdProviderTest,
                      public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedShows, EndWithWhicheverOfRewardAndCloseComesFirst) {
    // Queued before the provider starts, so it is in place for the first rewarded show.
    sdk->ScriptShow(AdFormat::Rewarded, GetParam().script);
    Start();
    ASSERT_TRUE(WaitLoaded());
    auto shown = RunToEnd(provider->ShowRewardedAd("Revive"));
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), GetParam().result);
    EXPECT_TRUE(harness.capture().Contains(GetParam().logged)) << GetParam().logged;
    // A new rewarded ad is loaded after the show.
    EXPECT_TRUE(harness.RunUntil([&] { return provider->HasRewardedVideos(); }, 120));
}

// Of the reward and the close, the first to arrive settles the result. When the SDK reports the ad
// hidden before the reward, the answer is Closed and the reward is merely logged. Closing after 3
// of the 10 seconds brings no reward, and a display failure also counts as Closed.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedShows,
    ::testing::Values(
        RewardedCase{"WatchedToTheEnd", ShowScript::WatchToEnd(), AdWatchResult::Watched,
                     "Reward is received: [AdInfo adUnitIdentifier: rewarded-unit"},
        RewardedCase{"ClosedBeforeTheEnd", ShowScript::CloseAfter(3.0), AdWatchResult::Closed,
                     "Rewarded is dismissed: [AdInfo adUnitIdentifier: rewarded-unit"},
        RewardedCase{"HiddenReportedBeforeTheReward", ShowScript::HiddenBeforeReward(),
                     AdWatchResult::Closed, "Reward is received: "},
        RewardedCase{"NotDisplayed", ShowScript::FailToDisplay(), AdWatchResult::Closed,
                     "Failed to display rewarded: rewarded-unit. Error : [ErrorInfo code: -4205"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplovinMaxAdProviderTest, AnInterstitialSeenToItsEndEndsClosedAndIsLoadedAgain) {
    ShowScript script = ShowScript::WatchToEnd();
    // A click is logged but does not end the show, which still runs until it is dismissed.
    script.click = true;
    sdk->ScriptShow(AdFormat::Interstitial, script);
    Start();
    ASSERT_TRUE(WaitLoaded());
    auto shown = provider->ShowInterstitialAd("LevelCompleted");
    // The loaded ad is spent as soon as its show begins, so availability drops before the ad has
    // ended.
    EXPECT_FALSE(provider->HasInterstitialVideos());
    RunToEnd(shown);
    // An interstitial has no reward, so even one seen to its end reports Closed and not Watched.
    EXPECT_EQ(shown.Result(), AdWatchResult::Closed);
    EXPECT_TRUE(harness.capture().Contains("Interstitial is clicked: "));
    EXPECT_TRUE(harness.capture().Contains(
        "Interstitial is dismissed: [AdInfo adUnitIdentifier: inter-unit"));
    EXPECT_TRUE(harness.RunUntil([&] { return provider->HasInterstitialVideos(); }, 120));
}

TEST_F(ApplovinMaxAdProviderTest,
       ARewardedShowWhileAnInterstitialIsPendingClosesTheInterstitialFirst) {
    Start();
    ASSERT_TRUE(WaitLoaded());
    auto interstitial = provider->ShowInterstitialAd("LevelCompleted");
    auto rewarded = provider->ShowRewardedAd("Revive");
    // Completed inside the ShowRewardedAd call, before any frame runs. Each earlier caller gets an
    // answer, so no task is left open when a new show takes its place.
    ASSERT_TRUE(interstitial.IsCompleted());
    EXPECT_EQ(interstitial.Result(), AdWatchResult::Closed);
    EXPECT_TRUE(
        harness.capture().Contains("ShowRewardedAd called, but currently shown ad is supposedly "
                                   "not over yet. Closing previous."));
    // The SDK cannot show a second full-screen ad over the first one.
    RunToEnd(rewarded, 60);
    // Closing the previous show settles its task but does not take the ad off the screen. The SDK
    // therefore refuses the rewarded ad, and that display failure comes back as Closed.
    EXPECT_EQ(rewarded.Result(), AdWatchResult::Closed);
    EXPECT_TRUE(harness.capture().Contains("Failed to display rewarded: rewarded-unit. Error : "));
}

TEST_F(ApplovinMaxAdProviderTest, CallbacksFromTheServiceThreadLandOnTheMainThread) {
    std::vector<bool> onMainThread;
    Start(ValidSettings(), Sdk::CallbackMode::ServiceThread);
    // The listener notes the thread it is called on. Callbacks start on the SDK's own thread, so a
    // true value means the provider moved them across before telling its listeners.
    provider->AddInterstitialAdAvailabilityChanged(
        [&](bool) { onMainThread.push_back(Eng::MainThread::IsCurrent()); });
    // The service's thread runs on its own; wait for it in wall-clock time with a generous bound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The loop waits for both the loaded state and the notification, since neither implies the
    // other. Running frames lets the main thread take up handed-over work, and the short sleep
    // gives the service thread time to produce it.
    while (!(BothLoaded() && !onMainThread.empty()) &&
           std::chrono::steady_clock::now() < deadline) {
        harness.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(BothLoaded());
    // Needed before the check below, because all_of is true for an empty range.
    ASSERT_FALSE(onMainThread.empty());
    EXPECT_TRUE(
        std::all_of(onMainThread.begin(), onMainThread.end(), [](bool main) { return main; }));
}

TEST(AppLovinMaxSettings, ValidationNamesEveryMissingId) {
    Eng::Testing::EngineHarness harness;
    AppLovinMaxSettings settings;
    // With the key present, validation goes on to the ids and logs one line for each of the three
    // missing ones instead of stopping at the first.
    settings.SdkKey = "key";
    EXPECT_FALSE(settings.Validate());
    EXPECT_EQ(harness.capture().Count("ad unit id is missing"), 3u);
    EXPECT_TRUE(harness.capture().Contains(
        "AppLovin Max interstitial ad unit id is missing. interstitial will not work properly"));
    EXPECT_TRUE(harness.capture().Contains(
        "AppLovin Max reward ad unit id is missing. reward will not work properly"));
    EXPECT_TRUE(harness.capture().Contains(
        "AppLovin Max banner ad unit id is missing. banner will not work properly"));
    EXPECT_TRUE(ValidSettings().Validate());
    // Default settings fail as well, this time with the message about the key.
    EXPECT_FALSE(AppLovinMaxSettings{}.Validate());
    EXPECT_TRUE(harness.capture().Contains(
        "AppLovin Max configuration parameters is missing. No sdk key is provided"));
}

TEST(ApplovinMaxAdsInstaller, VerificationLogsBadSettingsButNeverFails) {
    Eng::Testing::EngineHarness harness;
    // The resource root is shared by the whole process, so it is saved here and put back at the
    // end for later tests. The checks in between are EXPECTs, which carry on after a failure; an
    // ASSERT would return early and skip the restoring line.
    const std::filesystem::path assets = Eng::Resources::root();
    Eng::Testing::TempDir folder;
    Eng::Resources::SetRoot(folder.path());
    ApplovinMaxAdsInstaller installer;
    // The folder is still empty, so no settings file is found. Verification logs that and still
    // reports success, so missing ad settings do not block it.
    EXPECT_TRUE(installer.Verify().Verified);
    EXPECT_TRUE(harness.capture().Contains(
        "AppLovin Max settings is missing. AppLovin Max will not work properly"));

    std::filesystem::create_directories(folder.path() / "Settings");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Verify reads it. The rewarded and banner ids are left out, which makes the settings invalid
    // although the file exists, and that leads to a different message from a missing file.
    std::ofstream(folder.path() / "Settings" / "AppLovinMaxSettings.json")
        << R"({"SdkKey": "k", "AndroidInterstitialAdUnitId": "replace_dummy_id"})";
    EXPECT_TRUE(installer.Verify().Verified);
    EXPECT_TRUE(harness.capture().Contains(
        "AppLovin Max configuration parameters is missing. AppLovin Max will not work properly"));
    Eng::Resources::SetRoot(assets);
}

}  // namespace
}  // namespace Halvren::Core::Advertising
