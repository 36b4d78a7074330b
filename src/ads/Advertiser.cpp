// The ad service.
#include "src/ads/Advertiser.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "src/ads/AdsSignals.h"

namespace Halvren::Core::Advertising {

namespace {

// Runs ad shows for the game and reports when rewarded or interstitial ads become available. Both
// kinds of show go through one coroutine, Show, which wraps the provider's call in signals, muting
// and the history record; that record is what the capping check reads the next time. Availability
// comes from the provider's callbacks and from CheckRoutine, both started in Initialize. That call
// needs the service to be owned by a shared_ptr already, since the callbacks and the routine get a
// weak pointer to it.
bool ApplicationIsPlaying() {
    const Eng::Engine* engine = Eng::Engine::TryCurrent();
    return engine != nullptr && !engine->quitRequested();
}

}  // namespace

Advertiser::Advertiser(Eng::Injector& injector)
    : adDisabler_(injector.Resolve<IAdDisabler>()),
      adProvider_(injector.Resolve<IAdProvider>()),
      adsInfoProvider_(injector.Resolve<IAdsInfoProvider>()),
      routineRunner_(injector.Resolve<Vorn::Core::FrameRoutineRunner>()),
      sounds_(injector.Resolve<Vorn::Sound::ISounds>()),
      interstitialConfig_(injector.Resolve<InterstitialConfig>()),
      adCapping_(injector.Resolve<IAdCapping>()),
      signalBus_(injector.Resolve<Eng::SignalBus>()) {}

void Advertiser::Initialize() {
    adProvider_->Start();
    // The service owns the provider, so a strong pointer inside callbacks held by the provider
    // would form a cycle and neither would be freed.
    std::weak_ptr<Advertiser> weak = weak_from_this();
    adProvider_->AddRewardedAdAvailabilityChanged([weak](bool available) {
        if (auto self = weak.lock()) self->OnRewardedVideoAvailabilityChanged(available);
    });
    adProvider_->AddInterstitialAdAvailabilityChanged([weak](bool available) {
        if (auto self = weak.lock()) self->OnInterstitialAdAvailabilityChanged(available);
    });
    routineRunner_->StartRoutine(CheckRoutine(weak));
}

void Advertiser::OnRewardedVideoAvailabilityChanged(bool available) {
    rewardedAdAvailabilityChanged_(available);
}

void Advertiser::OnInterstitialAdAvailabilityChanged(bool available) {
    interstitialAdAvailabilityChanged_(available);
}

// NOTE: the routine lives on the application-wide runner and holds the service weakly, so it
// ends by itself if the service goes first.
Eng::FrameRoutine Advertiser::CheckRoutine(std::weak_ptr<Advertiser> advertiser) {
    // Starting from the present state keeps the first pass from announcing a change when ads were
    // available all along.
    bool last = false;
    if (auto self = advertiser.lock()) last = self->HasRewardedVideos();
    while (true) {
        {
            // The strong pointer lives only in this inner block. Held across the wait below, it
            // would keep the service alive for as long as the routine runs.
            auto self = advertiser.lock();
            if (!self || !ApplicationIsPlaying()) co_return;
            const bool now = self->HasRewardedVideos();
            // The comparison is with the last poll, not with the provider's callbacks. If ads
            // appear between two polls, the callback reports it and the next poll reports it
            // again; if they are gone again by then, the poll stays silent.
            if (now != last) {
                last = now;
                self->rewardedAdAvailabilityChanged_(now);
            }
            // Repeated on every pass, so a banner that appears later is hidden again at the next
            // poll.
            if (self->adDisabler_->ShouldDisableAds()) self->HideBanner();
        }
        co_await Eng::Wait::Seconds(1.0);
    }
}

bool Advertiser::HasRewardedVideos() const {
    return adProvider_->HasRewardedVideos();
}

bool Advertiser::HasInterstitialVideos() const {
    return adProvider_->HasInterstitialVideos();
}

bool Advertiser::HasRewardedVideoAndNotCapped(const std::string& placement) const {
    return adProvider_->HasRewardedVideoAndNotCapped(placement);
}

bool Advertiser::HasInterstitialAndNotCapped(const std::string& placement,
                                             std::int32_t level) const {
    // The first level itself is allowed: with LevelToShowAd 5, level 4 is refused and level 5 goes
    // on to the other rules. The overload without a level skips this test.
    if (level < interstitialConfig_->General().LevelToShowAd) return false;
    return HasInterstitialAndNotCapped(placement);
}

bool Advertiser::HasInterstitialAndNotCapped(const std::string& placement) const {
    if (adCapping_->IsCapped(placement)) return false;
    if (!interstitialConfig_->General().InterstitialsEnabled) return false;
    return adProvider_->HasInterstitialAndNotCapped(placement);
}

Eng::Task<AdWatchResult> Advertiser::ShowInterstitialAd(Placement placement) {
    if (adDisabler_->ShouldDisableAds())
        return Eng::Task<AdWatchResult>::FromResult(AdWatchResult::Disabled);
    // Cool-downs, the master switch and the first level are not tested on this path; a caller that
    // wants them kept asks HasInterstitialAndNotCapped first.
    return Show(Kind::Interstitial, std::move(placement));
}

Eng::Task<AdWatchResult> Advertiser::ShowRewardedAd(Placement placement) {
    return Show(Kind::Rewarded, std::move(placement));
}

Eng::Task<AdWatchResult> Advertiser::Show(Kind kind, Placement placement) {
    // The service outlives every show in the game; holding it here keeps that true for a
    // show still pending when the container goes away.
    auto self = shared_from_this();
    const bool rewarded = kind == Kind::Rewarded;
    std::string where;
    if (placement) {
        where = std::move(*placement);
    } else {
        Eng::Log::Error("Placement was not set, using generic");
        where = rewarded ? GenericRewardedPlacement : GenericInterstitialPlacement;
    }

    // Availability is read before the provider's show is called, so the signal tells what the
    // player could get at the moment of the request.
    if (rewarded)
        signalBus_->Fire(RewardedAdRequested{where, HasRewardedVideos()});
    else
        signalBus_->Fire(InterstitialAdRequested{where, HasInterstitialVideos()});
    sounds_->Mute();
    Eng::Task<AdWatchResult> shown =
        rewarded ? adProvider_->ShowRewardedAd(where) : adProvider_->ShowInterstitialAd(where);
    // Fired before the await, so Started comes ahead of Watched even if the provider's task is
    // already complete.
    if (rewarded)
        signalBus_->Fire(RewardedAdStarted{where});
    else
        signalBus_->Fire(InterstitialAdStarted{where});

    const AdWatchResult result = co_await shown;

    sounds_->Unmute();
    // Recorded before Watched is fired, so a listener that asks about capping already finds this
    // show. Rewarded shows are recorded too and therefore start the global interstitial cool-down.
    adsInfoProvider_->RegisterAdWatch(where, result);
    if (rewarded)
        signalBus_->Fire(RewardedAdWatched{where, result});
    else
        signalBus_->Fire(InterstitialAdWatched{where, result});
    co_return result;
}

void Advertiser::HideBanner() {
    adProvider_->HideBanner();
}

}  // namespace Halvren::Core::Advertising
