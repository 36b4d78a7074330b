// The ad provider that drives the ad-mediation SDK.
#include "src/ads/ApplovinMaxAdProvider.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "sdk/support/CallbackThread.h"

namespace Halvren::Core::Advertising {

using Sdk::Ads::AdInfo;
using Sdk::Ads::ErrorInfo;

// Turns the SDK's event callbacks into awaitable ad shows. Start reads the settings and starts the
// SDK, whose initialized event then registers the listeners of each format and asks for the first
// loads. A show hands the ad to the SDK and leaves a completion source in currentlyShownAd_, which
// a later hidden, failure or reward callback completes through AdWatchIsOverWithResult. Dismissals
// and display failures ask for the next ad at once, while load failures wait through
// ScheduleReload. The provider must be owned by a shared_ptr before Start, because listeners and
// delayed loads reach it through weak_from_this.
ApplovinMaxAdProvider::ApplovinMaxAdProvider(Eng::Injector& injector)
    : ApplovinMaxAdProvider(injector.Resolve<Sdk::Ads::MediationSdk>(),
                            &AppLovinMaxSettings::Load) {}

ApplovinMaxAdProvider::ApplovinMaxAdProvider(std::shared_ptr<Sdk::Ads::MediationSdk> sdk,
                                             SettingsSource settings)
    : sdk_(std::move(sdk)), settingsSource_(std::move(settings)) {}

// Each closure holds its own shared_ptr to the SDK, so the lists it edits still exist here. A
// callback already queued for the main thread is not cancelled; it finds its weak pointer expired
// and does nothing.
ApplovinMaxAdProvider::~ApplovinMaxAdProvider() {
    for (auto& unsubscribe : unsubscribe_) unsubscribe();
}

// The event's argument types are named explicitly at each call. std::type_identity_t keeps the
// handler out of template deduction, so a plain lambda can convert to the std::function.
template <class... Args>
std::function<void(Args...)> ApplovinMaxAdProvider::OnMainThread(
    std::type_identity_t<std::function<void(ApplovinMaxAdProvider&, Args...)>> handler) {
    std::weak_ptr<ApplovinMaxAdProvider> weak = weak_from_this();
    return [weak, handler](Args... args) {
        // The arguments are copied into the job because it may run after the SDK's call has
        // returned.
        Sdk::RunOnMainThread(Eng::Job([weak, handler, args...] {
            // Locked only here, on the main thread: a lock taken on the SDK's thread could drop
            // the last reference there and run the destructor on that thread.
            if (auto self = weak.lock()) handler(*self, args...);
        }));
    };
}

void ApplovinMaxAdProvider::Start() {
    // An empty source counts as missing settings; calling an empty std::function would throw.
    std::optional<AppLovinMaxSettings> settings =
        settingsSource_ ? settingsSource_() : std::nullopt;
    if (!settings || settings->SdkKey.empty()) return;
    sdkKey_ = settings->SdkKey;
    interstitialAdUnitId_ = settings->AndroidInterstitialAdUnitId;
    rewardedAdUnitId_ = settings->AndroidRewardedAdUnitId;
    bannerAdUnitId_ = settings->AndroidBannerAdUnitId;

    // Subscribed before InitializeSdk, so that an initialization that finishes quickly still finds
    // its listener.
    auto id = sdk_->OnSdkInitializedEvent().Add(OnMainThread<Sdk::Ads::SdkConfiguration>(
        [](ApplovinMaxAdProvider& self, Sdk::Ads::SdkConfiguration) { self.OnSdkInitialized(); }));
    unsubscribe_.push_back([sdk = sdk_, id] { sdk->OnSdkInitializedEvent().Remove(id); });
    Eng::Log::Info("<color=green>AppLovin Max SDK is initializing</color>");
    sdk_->SetSdkKey(sdkKey_);
    sdk_->InitializeSdk();
}

void ApplovinMaxAdProvider::OnSdkInitialized() {
    Eng::Log::Info("<color=green>AppLovin Max SDK is initialized</color>");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
}

// All listeners are added before the first load is requested, so its outcome reaches a handler. A
// lost failure would matter most, because the retry is scheduled only from that handler.
void ApplovinMaxAdProvider::InitializeInterstitialAds() {
    using P = ApplovinMaxAdProvider;
    auto& events = sdk_->Interstitial();
    const auto a = events.OnAdLoadedEvent.Add(OnMainThread<std::string, AdInfo>(
        [](P& self, std::string, AdInfo info) { self.OnInterstitialLoaded(info); }));
    const auto b = events.OnAdLoadFailedEvent.Add(
        OnMainThread<std::string, ErrorInfo>([](P& self, std::string unit, ErrorInfo error) {
            self.OnInterstitialLoadFailed(unit, error);
        }));
    const auto c = events.OnAdDisplayFailedEvent.Add(OnMainThread<std::string, ErrorInfo, AdInfo>(
        [](P& self, std::string, ErrorInfo error, AdInfo info) {
            self.OnInterstitialDisplayFailed(error, info);
        }));
    const auto d = events.OnAdHiddenEvent.Add(OnMainThread<std::string, AdInfo>(
        [](P& self, std::string, AdInfo info) { self.OnInterstitialHidden(info); }));
    const auto e = events.OnAdClickedEvent.Add(OnMainThread<std::string, AdInfo>(
        [](P& self, std::string, AdInfo info) { self.OnInterstitialClicked(info); }));
    // Remove needs the id that the same list's Add returned, so a listener added above also needs
    // its own capture and Remove line here.
    unsubscribe_.push_back([sdk = sdk_, a, b, c, d, e] {
        auto& list = sdk->Interstitial();
        list.OnAdLoadedEvent.Remove(a);
        list.OnAdLoadFailedEvent.Remove(b);
        list.OnAdDisplayFailedEvent.Remove(c);
        list.OnAdHiddenEvent.Remove(d);
        list.OnAdClickedEvent.Remove(e);
    });
    LoadInterstitial();
}

void ApplovinMaxAdProvider::InitializeRewardedAds() {
    using P = ApplovinMaxAdProvider;
    auto& events = sdk_->Rewarded();
    const auto a = events.OnAdLoadedEvent.Add(OnMainThread<std::string, AdInfo>(
        [](P& self, std::string, AdInfo info) { self.OnRewardedLoaded(info); }));
    const auto b = events.OnAdLoadFailedEvent.Add(
        OnMainThread<std::string, ErrorInfo>([](P& self, std::string unit, ErrorInfo error) {
            self.OnRewardedLoadFailed(unit, error);
        }));
    const auto c = events.OnAdDisplayFailedEvent.Add(OnMainThread<std::string, ErrorInfo, AdInfo>(
        [](P& self, std::string unit, ErrorInfo error, AdInfo) {
            self.OnRewardedDisplayFailed(unit, error);
        }));
    const auto d = events.OnAdDisplayedEvent.Add(OnMainThread<std::string, AdInfo>(
        [](P& self, std::string, AdInfo info) { self.OnRewardedDisplayed(info); }));
    const auto e = events.OnAdClickedEvent.Add(OnMainThread<std::string, AdInfo>(
        [](P& self, std::string, AdInfo info) { self.OnRewardedClicked(info); }));
    const auto f = events.OnAdHiddenEvent.Add(OnMainThread<std::string, AdInfo>(
        [](P& self, std::string, AdInfo info) { self.OnRewardedHidden(info); }));
    // The Reward value is dropped; the show's answer carries only Watched.
    const auto g =
        events.OnAdReceivedRewardEvent.Add(OnMainThread<std::string, Sdk::Ads::Reward, AdInfo>(
            [](P& self, std::string, Sdk::Ads::Reward, AdInfo info) {
                self.OnRewardReceived(info);
            }));
    unsubscribe_.push_back([sdk = sdk_, a, b, c, d, e, f, g] {
        auto& list = sdk->Rewarded();
        list.OnAdLoadedEvent.Remove(a);
        list.OnAdLoadFailedEvent.Remove(b);
        list.OnAdDisplayFailedEvent.Remove(c);
        list.OnAdDisplayedEvent.Remove(d);
        list.OnAdClickedEvent.Remove(e);
        list.OnAdHiddenEvent.Remove(f);
        list.OnAdReceivedRewardEvent.Remove(g);
    });
    LoadRewardedAd();
}

void ApplovinMaxAdProvider::InitializeBannerAds() {
    // Created so that it could be shown; nothing in this game shows it.
    sdk_->CreateBanner(bannerAdUnitId_, Sdk::Ads::BannerPosition::BottomCenter);
    sdk_->SetBannerBackgroundColor(bannerAdUnitId_, Eng::Color::Clear());
    // Until this is set, ShowBanner and HideBanner do nothing, so neither reaches the SDK with a
    // banner that was never created.
    bannerCreated_ = true;
}

// --- availability ------------------------------------------------------------------------

bool ApplovinMaxAdProvider::HasInterstitialVideos() const {
    // IsInitialized comes first and short-circuits, so the SDK is not asked about an ad unit
    // before it is up.
    return sdk_->IsInitialized() && sdk_->IsInterstitialReady(interstitialAdUnitId_);
}
bool ApplovinMaxAdProvider::HasInterstitialAndNotCapped(const std::string&) const {
    return HasInterstitialVideos();
}
bool ApplovinMaxAdProvider::HasRewardedVideos() const {
    return sdk_->IsInitialized() && sdk_->IsRewardedAdReady(rewardedAdUnitId_);
}
bool ApplovinMaxAdProvider::HasRewardedVideoAndNotCapped(const std::string&) const {
    return HasRewardedVideos();
}

// Readiness is read afresh at the moment of telling, so listeners hear what the SDK reports now
// rather than what an event implied. With no listener the SDK is not queried.
void ApplovinMaxAdProvider::TellRewardedAvailability() {
    if (!rewardedAdAvailabilityChanged_.empty())
        rewardedAdAvailabilityChanged_(HasRewardedVideos());
}

void ApplovinMaxAdProvider::TellInterstitialAvailability() {
    if (!interstitialAdAvailabilityChanged_.empty())
        interstitialAdAvailabilityChanged_(HasInterstitialVideos());
}

// --- shows --------------------------------------------------------------------------------

void ApplovinMaxAdProvider::ClosePending(AdWatchResult result) {
    // With the slot empty this does nothing, so a hidden callback that finds no pending show
    // leaves an earlier Watched answer as it was.
    if (!currentlyShownAd_) return;
    // Forgotten before it completes: completing resumes the waiter, which may show again.
    Eng::TaskCompletionSource<AdWatchResult> pending = std::move(*currentlyShownAd_);
    // Moving out of an optional leaves it engaged, so without the reset the slot would still count
    // as a show in progress.
    currentlyShownAd_.reset();
    pending.TrySetResult(result);
}

// The answer is delivered first, so the availability told afterwards already reflects anything the
// resumed waiter did, such as starting another show.
void ApplovinMaxAdProvider::AdWatchIsOverWithResult(AdWatchResult result) {
    ClosePending(result);
    TellRewardedAvailability();
    TellInterstitialAvailability();
}

Eng::Task<AdWatchResult> ApplovinMaxAdProvider::ShowInterstitialAd(Placement placement) {
    // Done before the readiness check, so an earlier waiter gets Closed even when this call then
    // answers NotAvailable.
    ClosePending(AdWatchResult::Closed);
    if (!HasInterstitialVideos())
        return Eng::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    sdk_->ShowInterstitial(interstitialAdUnitId_, placement.value_or(""));
    currentlyShownAd_.emplace();
    // Taken before the listeners are told: a listener may start another show, which would close
    // this one and replace or empty the slot. The local task still belongs to this show.
    Eng::Task<AdWatchResult> result = currentlyShownAd_->GetTask();
    TellInterstitialAvailability();
    return result;
}

Eng::Task<AdWatchResult> ApplovinMaxAdProvider::ShowRewardedAd(Placement placement) {
    // A pending interstitial lands here too, since both formats share the slot. Unlike
    // ShowInterstitialAd, this path logs the overlap as an error before closing it.
    if (currentlyShownAd_) {
        Eng::Log::Error(
            "ShowRewardedAd called, but currently shown ad is supposedly not over yet. Closing "
            "previous.");
        ClosePending(AdWatchResult::Closed);
    }
    if (!HasRewardedVideos())
        return Eng::Task<AdWatchResult>::FromResult(AdWatchResult::NotAvailable);
    // An absent placement goes to the SDK as an empty string.
    sdk_->ShowRewardedAd(rewardedAdUnitId_, placement.value_or(""));
    currentlyShownAd_.emplace();
    Eng::Task<AdWatchResult> result = currentlyShownAd_->GetTask();
    TellRewardedAvailability();
    return result;
}

void ApplovinMaxAdProvider::ShowBanner() {
    if (bannerCreated_) sdk_->ShowBanner(bannerAdUnitId_);
}

void ApplovinMaxAdProvider::HideBanner() {
    // Before the SDK is up there is no banner to hide.
    if (bannerCreated_) sdk_->HideBanner(bannerAdUnitId_);
}

// --- loads --------------------------------------------------------------------------------

void ApplovinMaxAdProvider::LoadInterstitial() {
    // This only asks; the outcome arrives later through OnInterstitialLoaded or
    // OnInterstitialLoadFailed.
    sdk_->LoadInterstitial(interstitialAdUnitId_);
}

void ApplovinMaxAdProvider::LoadRewardedAd() {
    sdk_->LoadRewardedAd(rewardedAdUnitId_);
}

// Takes the format's own counter by reference, so failures of one format do not lengthen the
// other's wait. The reference is used only before returning; the delayed call captures just the
// weak pointer and the load method.
void ApplovinMaxAdProvider::ScheduleReload(std::int32_t& attempts,
                                           void (ApplovinMaxAdProvider::*load)()) {
    // Counted before the delay is computed: a first failure turns 0 into 1 and waits 1 << 1 = 2
    // seconds. The fifth gives 1 << 5 = 32, exactly maxDelay; from the sixth on the shift is
    // skipped.
    ++attempts;
    // 2 to the power of the count, never more than maxDelay (and no overflow on the way).
    const std::int32_t delay =
        attempts >= 6 ? maxDelay : std::min(maxDelay, std::int32_t{1} << attempts);
    // A waiting retry does not keep the provider alive; if it is gone when the call fires, no load
    // is made.
    std::weak_ptr<ApplovinMaxAdProvider> weak = weak_from_this();
    Eng::Tweens::DelayedCall(
        static_cast<float>(delay),
        [weak, load] {
            if (auto self = weak.lock()) ((*self).*load)();
        },
        Eng::TweenTime::Real);
}

// --- interstitial callbacks ---------------------------------------------------------------

void ApplovinMaxAdProvider::OnInterstitialLoaded(const AdInfo& adInfo) {
    TellInterstitialAvailability();
    Eng::Log::Info("Interstitial is loaded: " + adInfo.ToString());
    attemptLoadInterstitial_ = 0;
}

void ApplovinMaxAdProvider::OnInterstitialLoadFailed(const std::string& adUnitId,
                                                     const ErrorInfo& error) {
    Eng::Log::Warning("Failed to load interstitial: " + adUnitId + ". Error: " + error.ToString());
    if (currentlyShownAd_)
        AdWatchIsOverWithResult(AdWatchResult::NotAvailable);
    else
        TellInterstitialAvailability();
    ScheduleReload(attemptLoadInterstitial_, &ApplovinMaxAdProvider::LoadInterstitial);
}

// The show had already been handed to the SDK, so the waiter gets Closed rather than NotAvailable.
// The reload is immediate and leaves attemptLoadInterstitial_ alone, since that counts failed
// loads only.
void ApplovinMaxAdProvider::OnInterstitialDisplayFailed(const ErrorInfo& error,
                                                        const AdInfo& adInfo) {
    Eng::Log::Warning("Failed to display interstitial: " + adInfo.ToString() +
                      ". Error: " + error.ToString());
    LoadInterstitial();
    AdWatchIsOverWithResult(AdWatchResult::Closed);
}

void ApplovinMaxAdProvider::OnInterstitialHidden(const AdInfo& adInfo) {
    Eng::Log::Info("Interstitial is dismissed: " + adInfo.ToString());
    // Asked before the waiter resumes, so the next load is already requested when the waiter's
    // code runs. The rewarded handlers use the opposite order.
    LoadInterstitial();
    AdWatchIsOverWithResult(AdWatchResult::Closed);
}

void ApplovinMaxAdProvider::OnInterstitialClicked(const AdInfo& adInfo) {
    Eng::Log::Info("Interstitial is clicked: " + adInfo.ToString());
}

// --- rewarded callbacks -------------------------------------------------------------------

void ApplovinMaxAdProvider::OnRewardedLoaded(const AdInfo& adInfo) {
    TellRewardedAvailability();
    Eng::Log::Info("Rewarded is loaded: " + adInfo.ToString());
    attemptLoadRewarded_ = 0;
}

void ApplovinMaxAdProvider::OnRewardedLoadFailed(const std::string& adUnitId,
                                                 const ErrorInfo& error) {
    Eng::Log::Warning("Failed to load rewarded: " + adUnitId + ". Error : " + error.ToString());
    ScheduleReload(attemptLoadRewarded_, &ApplovinMaxAdProvider::LoadRewardedAd);
}

void ApplovinMaxAdProvider::OnRewardedDisplayFailed(const std::string& adUnitId,
                                                    const ErrorInfo& error) {
    Eng::Log::Warning("Failed to display rewarded: " + adUnitId + ". Error : " + error.ToString());
    // The waiter resumes before the reload is requested, so a show it starts at once sees the
    // readiness from before that load.
    AdWatchIsOverWithResult(AdWatchResult::Closed);
    LoadRewardedAd();
}

void ApplovinMaxAdProvider::OnRewardedDisplayed(const AdInfo& adInfo) {
    Eng::Log::Info("Rewarded is displayed: " + adInfo.ToString());
}

void ApplovinMaxAdProvider::OnRewardedClicked(const AdInfo& adInfo) {
    Eng::Log::Info("Rewarded is clicked: " + adInfo.ToString());
}

void ApplovinMaxAdProvider::OnRewardedHidden(const AdInfo& adInfo) {
    Eng::Log::Info("Rewarded is dismissed: " + adInfo.ToString());
    // If the reward has already emptied the slot, Closed goes nowhere, but the call still tells
    // both availabilities.
    AdWatchIsOverWithResult(AdWatchResult::Closed);
    LoadRewardedAd();
}

// Answers without waiting for the ad to be dismissed. No load is requested here; that is left to
// OnRewardedHidden, so the reward does not cause a second request for the same ad.
void ApplovinMaxAdProvider::OnRewardReceived(const AdInfo& adInfo) {
    Eng::Log::Info("Reward is received: " + adInfo.ToString());
    AdWatchIsOverWithResult(AdWatchResult::Watched);
}

}  // namespace Halvren::Core::Advertising
