// The ad-mediation service's stand-in: it initialises with an SDK key, loads interstitial and
// rewarded ads with a latency and a fill rate, shows them full screen in a window of its own
// and calls back in the service's order. Nothing is sent anywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/ListenerList.h"
#include "sdk/support/CallbackThread.h"

namespace Sdk::Ads {

enum class AdFormat { Interstitial, Rewarded, Banner };
// "INTER", "REWARDED", "BANNER".
const char* ToString(AdFormat format);

// The service's error codes.
enum class ErrorCode : std::int32_t {
    NoFill = 204,
    NetworkTimeout = -1001,
    NotInitialized = -5601,
    AdNotReady = -24,
    FullscreenAdAlreadyShowing = -23,
    DisplayFailed = -4205,
};

// What the service tells about one ad.
struct AdInfo {
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    std::string networkName = "Sandbox";
    std::string creativeId;
    // Set once the ad is shown.
    std::string placement;
    double revenue = 0.0;  // US dollars
    std::int64_t latencyMillis = 0;

    std::string ToString() const;
};

struct ErrorInfo {
    ErrorCode code = ErrorCode::NoFill;
    std::string message;
    std::int64_t latencyMillis = 0;

    std::string ToString() const;
};

struct Reward {
    std::string label = "coins";
    std::int32_t amount = 1;

    std::string ToString() const;
};

struct SdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode = "ZZ";
};

enum class BannerPosition { TopCenter, BottomCenter };

// How the stand-in behaves, read from the settings asset "Settings/MediationSandbox" (every
// member optional). Times are seconds of the engine's clock.
struct SandboxSettings {
    static constexpr const char* ResourcePath = "Settings/MediationSandbox";

    double initDelaySeconds = 1.0;
    double loadLatencySeconds = 2.0;
    // The share of loads that get an ad, 0 to 1.
    double fillRate = 0.9;
    // How long an ad plays; a rewarded ad grants its reward at the end.
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
    // Of the fill decisions; 0 takes a random seed.
    std::uint32_t seed = 0;

    // The asset's values; the defaults where it is missing. A malformed asset or a value out
    // of range is reported with a warning and the default kept.
    static SandboxSettings Load();
};

// A scripted load (test seam): filled or failed with `error`, after `latencySeconds` (the
// settings' latency when absent).
struct LoadScript {
    bool fill = true;
    ErrorCode error = ErrorCode::NoFill;
    std::optional<double> latencySeconds;

    static LoadScript Filled(std::optional<double> latency = std::nullopt) {
        return {true, ErrorCode::NoFill, latency};
    }
    static LoadScript Failed(ErrorCode error = ErrorCode::NoFill,
                             std::optional<double> latency = std::nullopt) {
        return {false, error, latency};
    }
};

// What the viewer does with the next shown ad (test seam).
struct ShowScript {
    enum class Kind {
        // Plays the ad to its end (a rewarded ad grants its reward), then closes it.
        WatchToEnd,
        // Closes the ad after `closeAfterSeconds`; before the end a rewarded ad grants nothing.
        CloseAfter,
        // The ad cannot be displayed: display failed with `error`, no window.
        FailToDisplay,
        // Plays to the end, but the service reports the close before the reward.
        HiddenBeforeReward,
    };
    Kind kind = Kind::WatchToEnd;
    double closeAfterSeconds = 0.0;
    ErrorCode error = ErrorCode::DisplayFailed;
    // Taps the ad once it is displayed.
    bool click = false;

    static ShowScript WatchToEnd() { return {}; }
    static ShowScript CloseAfter(double seconds) { return {Kind::CloseAfter, seconds}; }
    static ShowScript FailToDisplay(ErrorCode error = ErrorCode::DisplayFailed) {
        return {Kind::FailToDisplay, 0.0, error};
    }
    static ShowScript HiddenBeforeReward() { return {Kind::HiddenBeforeReward}; }
};

// The callbacks of one full-screen format. Each brings the ad unit id first.
struct FullscreenAdCallbacks {
    Eng::Input::ListenerList<std::string, AdInfo> OnAdLoadedEvent;
    Eng::Input::ListenerList<std::string, ErrorInfo> OnAdLoadFailedEvent;
    Eng::Input::ListenerList<std::string, AdInfo> OnAdDisplayedEvent;
    Eng::Input::ListenerList<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
    Eng::Input::ListenerList<std::string, AdInfo> OnAdClickedEvent;
    Eng::Input::ListenerList<std::string, AdInfo> OnAdHiddenEvent;
};
using InterstitialCallbacks = FullscreenAdCallbacks;
struct RewardedCallbacks : FullscreenAdCallbacks {
    Eng::Input::ListenerList<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
};

// The service as the game sees it. The calls are made on the main thread (a show opens a
// window); the callbacks come later, never inside the call, on the service's own thread by
// default (see CallbackMode), in the service's order:
//   initialised: OnSdkInitialized once, `initDelaySeconds` after InitializeSdk.
//   load:        loaded or load failed, a latency after the call.
//   show:        displayed (or display failed), clicked when tapped, then for rewarded ads
//                reward received at the end of the ad, then hidden when the viewer closes it.
// An ad is shown once: after it was displayed its unit must be loaded again. Thread-safe.
class MediationSdk {
public:
    explicit MediationSdk(SandboxSettings settings = SandboxSettings::Load());
    ~MediationSdk();
    MediationSdk(const MediationSdk&) = delete;
    MediationSdk& operator=(const MediationSdk&) = delete;

    Eng::Input::ListenerList<SdkConfiguration>& OnSdkInitializedEvent();
    InterstitialCallbacks& Interstitial();
    RewardedCallbacks& Rewarded();

    // NOTE: the key is kept for the service and never written to the log or the journal.
    void SetSdkKey(std::string sdkKey);
    // Without a key the service stays uninitialised and says so in the log.
    void InitializeSdk();
    bool IsInitialized() const;

    // A load while the unit is loading is ignored; while an ad is ready it is announced again.
    // Before the service is initialised a load fails with NotInitialized.
    void LoadInterstitial(const std::string& adUnitId);
    bool IsInterstitialReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement);
    void LoadRewardedAd(const std::string& adUnitId);
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement);

    // A banner strip of 320 x 50 points; created hidden.
    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void SetBannerBackgroundColor(const std::string& adUnitId, const Eng::Color& color);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    bool IsBannerShown(const std::string& adUnitId) const;

    // --- test seam ----------------------------------------------------------------------
    void SetCallbackMode(CallbackMode mode);
    // The next load (show) of the format follows the oldest script queued for it; without
    // one the fill rate decides (the viewer decides).
    void ScriptLoad(AdFormat format, LoadScript script);
    void ScriptShow(AdFormat format, ShowScript script);
    // Every call the service received and every callback it made, in order, one line each
    // ("load INTER unit-1", "callback OnAdLoadedEvent unit-1"...).
    std::vector<std::string> Journal() const;
    // The open ad's format, or none.
    std::optional<AdFormat> ShownAd() const;
    // What the viewer can do on the open ad window; nothing when none is open.
    void PressClose();
    void PressAd();

    struct Core;

private:
    void Load(AdFormat format, const std::string& adUnitId);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);

    std::shared_ptr<Core> core_;
};

}  // namespace Sdk::Ads
