// The ad provider that drives the ad-mediation SDK.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "engine/di/Container.h"
#include "sdk/ads/MediationSdk.h"
#include "src/ads/AppLovinMaxSettings.h"
#include "src/ads/IAdEventTracker.h"

namespace Halvren::Core::Advertising {

// Initialises the SDK with the settings' key, keeps one interstitial and one rewarded ad
// loaded, retries a failed load after 2, 4, 8, 16, 32, 32... seconds of real time (a success
// resets the wait), and turns the SDK's callbacks into the one result each show answers.
// One pending result serves both formats: a show while another is pending closes the earlier
// one with Closed. An interstitial never ends Watched: one seen to its end ends Closed.
// A rewarded ad ends with whichever comes first of the reward (Watched) and the close
// (Closed).
//
// NOTE: the SDK calls back on a thread of its own; every callback is brought over to the main
// thread before it touches the provider, so the pending result and the counters are only ever
// touched there. Main thread.
class ApplovinMaxAdProvider : public AvailabilityNotifications<IAdProvider>,
                              public std::enable_shared_from_this<ApplovinMaxAdProvider> {
public:
    static constexpr std::int32_t maxDelay = 32;
    using SettingsSource = std::function<std::optional<AppLovinMaxSettings>()>;

    // The SDK from the container; the settings from their asset.
    explicit ApplovinMaxAdProvider(Eng::Injector& injector);
    ApplovinMaxAdProvider(std::shared_ptr<Sdk::Ads::MediationSdk> sdk, SettingsSource settings);
    ~ApplovinMaxAdProvider() override;

    // Without settings or an SDK key the provider stays uninitialised: nothing is available
    // and every show answers NotAvailable.
    void Start() override;

    bool HasRewardedVideos() const override;
    bool HasInterstitialVideos() const override;
    // The placement plays no part.
    bool HasRewardedVideoAndNotCapped(const std::string& placement) const override;
    bool HasInterstitialAndNotCapped(const std::string& placement) const override;

    Eng::Task<AdWatchResult> ShowInterstitialAd(Placement placement) override;
    Eng::Task<AdWatchResult> ShowRewardedAd(Placement placement) override;
    // Nothing calls it in this game.
    void ShowBanner();
    void HideBanner() override;

    // Consecutive failed loads of each format.
    std::int32_t attemptLoadInterstitial() const { return attemptLoadInterstitial_; }
    std::int32_t attemptLoadRewarded() const { return attemptLoadRewarded_; }

private:
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();

    void OnInterstitialLoaded(const Sdk::Ads::AdInfo& adInfo);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const Sdk::Ads::ErrorInfo& error);
    void OnInterstitialDisplayFailed(const Sdk::Ads::ErrorInfo& error,
                                     const Sdk::Ads::AdInfo& adInfo);
    void OnInterstitialHidden(const Sdk::Ads::AdInfo& adInfo);
    void OnInterstitialClicked(const Sdk::Ads::AdInfo& adInfo);

    void OnRewardedLoaded(const Sdk::Ads::AdInfo& adInfo);
    void OnRewardedLoadFailed(const std::string& adUnitId, const Sdk::Ads::ErrorInfo& error);
    void OnRewardedDisplayFailed(const std::string& adUnitId, const Sdk::Ads::ErrorInfo& error);
    void OnRewardedDisplayed(const Sdk::Ads::AdInfo& adInfo);
    void OnRewardedClicked(const Sdk::Ads::AdInfo& adInfo);
    void OnRewardedHidden(const Sdk::Ads::AdInfo& adInfo);
    void OnRewardReceived(const Sdk::Ads::AdInfo& adInfo);

    void LoadInterstitial();
    void LoadRewardedAd();
    // Counts the failure and loads again after the grown wait.
    void ScheduleReload(std::int32_t& attempts, void (ApplovinMaxAdProvider::*load)());
    // Completes and forgets the pending result, then tells both availabilities.
    void AdWatchIsOverWithResult(AdWatchResult result);
    // Completes and forgets the pending result, if any.
    void ClosePending(AdWatchResult result);
    void TellRewardedAvailability();
    void TellInterstitialAvailability();

    // A listener for the SDK that runs `handler` on the main thread while the provider lives.
    template <class... Args>
    std::function<void(Args...)> OnMainThread(
        std::type_identity_t<std::function<void(ApplovinMaxAdProvider&, Args...)>> handler);

    std::shared_ptr<Sdk::Ads::MediationSdk> sdk_;
    SettingsSource settingsSource_;
    std::string sdkKey_;
    std::string interstitialAdUnitId_;
    std::string rewardedAdUnitId_;
    std::string bannerAdUnitId_;
    bool bannerCreated_ = false;
    std::int32_t attemptLoadInterstitial_ = 0;
    std::int32_t attemptLoadRewarded_ = 0;
    std::optional<Eng::TaskCompletionSource<AdWatchResult>> currentlyShownAd_;
    // The SDK listeners this provider added, removed with it.
    std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace Halvren::Core::Advertising
