// The ad-mediation stand-in: initialisation, loads by fill rate, a show's window and the order
// of its callbacks.
#include "sdk/ads/MediationSdk.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Resources.h"
#include "sdk/ads/AdWindow.h"
#include "tests/support/EngineHarness.h"

namespace Sdk::Ads {
namespace {

// The tests drive the ad SDK with short fixed delays and compare a log of its callbacks, written
// as plain strings, with the expected sequence. Make creates the SDK and hooks up the log,
// Initialize brings it to the ready state, and then ads are loaded and shown while the harness
// advances the frames. Callbacks arrive on a later frame and not inside the call that causes them,
// so a frame is run before the log is read or cleared. The default fill rate of 1 makes loads
// succeed, and 0 makes them fail.
SandboxSettings Quick(double fillRate = 1.0) {
    SandboxSettings settings;
    settings.initDelaySeconds = 1.0;
    settings.loadLatencySeconds = 0.5;
    settings.fillRate = fillRate;
    settings.rewardedSeconds = 10.0;
    settings.seed = 3;
    return settings;
}

class MediationSdkTest : public ::testing::Test {
protected:
    // Only the initialisation and the rewarded format are logged. Interstitials leave no entry,
    // which one test below relies on. The listeners capture the fixture, so they must not be
    // called after it is gone.
    void Make(SandboxSettings settings = Quick()) {
        sdk = std::make_unique<MediationSdk>(settings);
        sdk->SetCallbackMode(CallbackMode::MainThread);
        sdk->OnSdkInitializedEvent().Add(
            [this](SdkConfiguration) { heard.push_back("initialized"); });
        sdk->Rewarded().OnAdLoadedEvent.Add(
            [this](std::string unit, AdInfo) { heard.push_back("loaded " + unit); });
        sdk->Rewarded().OnAdLoadFailedEvent.Add([this](std::string unit, ErrorInfo error) {
            heard.push_back("load failed " + unit + " " +
                            std::to_string(static_cast<int>(error.code)));
        });
        sdk->Rewarded().OnAdDisplayedEvent.Add([this](std::string, AdInfo info) {
            heard.push_back("displayed at " + info.placement);
        });
        sdk->Rewarded().OnAdDisplayFailedEvent.Add([this](std::string, ErrorInfo error, AdInfo) {
            heard.push_back("display failed " + std::to_string(static_cast<int>(error.code)));
        });
        sdk->Rewarded().OnAdClickedEvent.Add(
            [this](std::string, AdInfo) { heard.push_back("clicked"); });
        sdk->Rewarded().OnAdReceivedRewardEvent.Add(
            [this](std::string, Reward, AdInfo) { heard.push_back("reward"); });
        sdk->Rewarded().OnAdHiddenEvent.Add(
            [this](std::string, AdInfo) { heard.push_back("hidden"); });
    }
    void Initialize() {
        sdk->SetSdkKey("key");
        sdk->InitializeSdk();
        // A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(harness.RunUntil([&] { return sdk->IsInitialized(); }, 120));
        // The ready flag can be set before its callback has been delivered. The extra frame gets
        // "initialized" into the log, so that a test clearing it does not find the entry later.
        harness.RunFrames(1);
    }
    AdWindow* Window() {
        // The window is looked up in the scene on every call, since it comes and goes with the ad.
        // The result is null while none is open.
        auto windows = harness.engine().scenes().FindObjectsOfType<AdWindow>();
        return windows.empty() ? nullptr : windows.front();
    }

    // Declared before the SDK and so destroyed after it, which keeps the engine alive while the
    // SDK goes away.
    Eng::Testing::EngineHarness harness;
    std::unique_ptr<MediationSdk> sdk;
    std::vector<std::string> heard;
};

TEST_F(MediationSdkTest, InitialisesAfterItsDelayAndOnlyWithAKey) {
    Make();
    sdk->InitializeSdk();
    // Twice the configured delay goes by, so it is the missing key that prevents initialisation
    // and not a lack of time.
    harness.RunFrames(120);
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_TRUE(harness.capture().Contains("Mediation: no SDK key was set"));

    sdk->SetSdkKey("secret-key");
    sdk->InitializeSdk();
    // The delay is one second, or 60 frames. The checks at 57 and 63 frames bracket it with a
    // little room for rounding.
    harness.RunFrames(57);
    EXPECT_FALSE(sdk->IsInitialized());
    harness.RunFrames(6);
    EXPECT_TRUE(sdk->IsInitialized());
    // The long wait shows that the callback comes once and is not repeated.
    harness.RunFrames(120);
    EXPECT_EQ(heard, std::vector<std::string>{"initialized"});
    // The key was passed in above, and no line of the journal may show it.
    for (const auto& line : sdk->Journal())
        EXPECT_EQ(line.find("secret-key"), std::string::npos) << line;
}

TEST_F(MediationSdkTest, LoadsFailBeforeInitialisationAndWithoutFill) {
    Make(Quick(0.0));
    sdk->LoadRewardedAd("unit");
    harness.RunFrames(2);
    // A load before initialisation is not queued for later. It is answered with a failure of its
    // own code.
    EXPECT_EQ(heard, std::vector<std::string>{"load failed unit -5601"});
    Initialize();
    // Drops the first failure and the "initialized" entry, so the next comparison sees only the
    // new loads.
    heard.clear();
    sdk->LoadRewardedAd("unit");
    sdk->LoadRewardedAd("unit");  // already loading: ignored
    // Forty frames are about 0.67 seconds, more than the load latency of 0.5. Two requests for the
    // same unit give a single answer.
    harness.RunFrames(40);
    EXPECT_EQ(heard, std::vector<std::string>{"load failed unit 204"});
    EXPECT_FALSE(sdk->IsRewardedAdReady("unit"));
}

TEST_F(MediationSdkTest, ARewardedShowCallsBackInTheServiceOrder) {
    Make();
    Initialize();
    sdk->LoadRewardedAd("unit");
    ASSERT_TRUE(harness.RunUntil([&] { return sdk->IsRewardedAdReady("unit"); }, 60));
    harness.RunFrames(1);
    heard.clear();

    sdk->ShowRewardedAd("unit", "Revive");
    // Showing uses up the loaded ad at once, before the window has appeared.
    EXPECT_FALSE(sdk->IsRewardedAdReady("unit"));
    EXPECT_TRUE(heard.empty());  // never inside the call
    harness.RunFrames(1);
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->CountdownText(), "Reward in 10 s");
    sdk->PressAd();
    // Ten seconds of frames plus two for rounding, so that the countdown has run out and the
    // reward is granted before the ad is closed.
    harness.RunFrames(60 * 10 + 2);
    EXPECT_EQ(Window()->CountdownText(), "Reward granted - close the ad");
    sdk->PressClose();
    harness.RunFrames(2);
    // The reward comes before the close and the hidden event last, so a listener that resumes on
    // "hidden" already knows whether a reward was earned.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"displayed at Revive", "clicked", "reward", "hidden"}));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(sdk->ShownAd().has_value());
}

TEST_F(MediationSdkTest, AnAdThatIsNotReadyOrBehindAnotherFailsToDisplay) {
    Make();
    Initialize();
    heard.clear();
    sdk->ShowRewardedAd("unit", "Revive");
    harness.RunFrames(1);
    // Nothing was loaded for this unit, and the failure is reported through the event with its own
    // code, different from the one for an ad already on screen.
    EXPECT_EQ(heard, std::vector<std::string>{"display failed -24"});

    sdk->LoadInterstitial("inter");
    sdk->LoadRewardedAd("unit");
    harness.RunUntil(
        [&] { return sdk->IsInterstitialReady("inter") && sdk->IsRewardedAdReady("unit"); }, 60);
    harness.RunFrames(1);
    sdk->ShowInterstitial("inter", "LevelCompleted");
    // Cleared right after the first show, so only what the second show causes is compared.
    heard.clear();
    sdk->ShowRewardedAd("unit", "Revive");
    harness.RunFrames(1);
    EXPECT_EQ(heard, std::vector<std::string>{"display failed -23"});
    // The failed attempt must leave the ad already on screen untouched.
    EXPECT_EQ(sdk->ShownAd(), AdFormat::Interstitial);
}

TEST_F(MediationSdkTest, ReadsItsSettingsAssetAndKeepsDefaultsForBadValues) {
    // The resource root is shared by the whole process. It is remembered here and put back before
    // the checks, so later tests find the real assets again.
    const std::filesystem::path assets = Eng::Resources::root();
    Eng::Testing::TempDir folder;
    Eng::Resources::SetRoot(folder.path());
    // The folder is still empty, so a missing settings file has to give the defaults.
    EXPECT_DOUBLE_EQ(SandboxSettings::Load().fillRate, SandboxSettings{}.fillRate);
    std::filesystem::create_directories(folder.path() / "Settings");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(folder.path() / "Settings" / "MediationSandbox.json")
        << R"({"fillRate": 1.5, "loadLatencySeconds": 0.25, "rewardedSeconds": "long"})";
    const SandboxSettings settings = SandboxSettings::Load();
    Eng::Resources::SetRoot(assets);
    EXPECT_DOUBLE_EQ(settings.fillRate, SandboxSettings{}.fillRate);
    EXPECT_DOUBLE_EQ(settings.loadLatencySeconds, 0.25);
    EXPECT_DOUBLE_EQ(settings.rewardedSeconds, SandboxSettings{}.rewardedSeconds);
    // One message for the fill rate above 1 and one for the text in place of a number. The valid
    // latency between them is still taken over, so a bad value costs only itself.
    EXPECT_EQ(harness.capture().Count("Mediation sandbox settings: "), 2u);
}

TEST_F(MediationSdkTest, ABannerIsCreatedHiddenAndShownOnRequest) {
    Make();
    // Banners are handled here without initialising the SDK first, and creating one does not show
    // it.
    sdk->CreateBanner("banner", BannerPosition::BottomCenter);
    sdk->SetBannerBackgroundColor("banner", Eng::Color::Clear());
    EXPECT_FALSE(sdk->IsBannerShown("banner"));
    sdk->ShowBanner("banner");
    EXPECT_TRUE(sdk->IsBannerShown("banner"));
    sdk->HideBanner("banner");
    EXPECT_FALSE(sdk->IsBannerShown("banner"));
    // An unknown name is only logged, and the call returns normally.
    sdk->ShowBanner("missing");
    EXPECT_TRUE(harness.capture().Contains("Mediation: banner missing does not exist"));
}

}  // namespace
}  // namespace Sdk::Ads
