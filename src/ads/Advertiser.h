// The ad service: the one door through which the game shows ads.
#pragma once

#include <memory>
#include <string>

#include "engine/async/FrameRoutine.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/SignalBus.h"
#include "src/ads/AdCapping.h"
#include "src/ads/AdDisabler.h"
#include "src/ads/AdsInfoProvider.h"
#include "src/ads/IAdEventTracker.h"
#include "src/ads/InterstitialConfig.h"
#include "src/core/app/FrameRoutineRunner.h"
#include "src/sounds/ISounds.h"

namespace Halvren::Core::Advertising {

// Sits between the game's flows and the ad provider and adds the interstitial rules (master
// switch, first level, cool-downs), the saved switch that disables interstitials and the
// banner, silence while an ad is on screen, the show history, a signal before, during and
// after every show, and the availability notifications.
//
// A show, interstitial or rewarded: the generic placement when none is given (logged as an
// error); Requested; sound muted; the provider's show; Started as soon as the provider call
// returned; then, when the provider answers: sound back, the show recorded in the history,
// Watched, and the provider's answer. A disabled interstitial answers Disabled at once
// without any of that; rewarded ads ignore the switch. If the provider's answer fails, the
// show fails the same way and the sound stays muted, nothing recorded, nothing fired.
//
// Rewarded availability reaches the listeners twice: passed on from the provider, and from
// the check routine that polls it once per second of game time (it also hides the banner
// while the switch disables ads). Main thread.
class Advertiser : public AvailabilityNotifications<IAdvertiser>,
                   public Eng::IInitializable,
                   public std::enable_shared_from_this<Advertiser> {
public:
    static constexpr const char* GenericInterstitialPlacement = "GenericInt";
    static constexpr const char* GenericRewardedPlacement = "GenericRewarded";

    explicit Advertiser(Eng::Injector& injector);

    // Starts the provider, passes its availability changes on, starts the check routine.
    void Initialize() override;

    // Answered by the provider alone: rewarded ads know no capping and no disable switch.
    bool HasRewardedVideos() const override;
    bool HasInterstitialVideos() const override;
    bool HasRewardedVideoAndNotCapped(const std::string& placement) const override;
    // False when capped or when interstitials are switched off; else the provider's answer.
    bool HasInterstitialAndNotCapped(const std::string& placement) const override;
    bool HasInterstitialAndNotCapped(const std::string& placement,
                                     std::int32_t level) const override;

    Eng::Task<AdWatchResult> ShowInterstitialAd(Placement placement) override;
    Eng::Task<AdWatchResult> ShowRewardedAd(Placement placement) override;
    void HideBanner() override;

protected:
    // Pass the provider's change on to this service's listeners.
    virtual void OnRewardedVideoAvailabilityChanged(bool available);
    virtual void OnInterstitialAdAvailabilityChanged(bool available);

private:
    enum class Kind { Interstitial, Rewarded };

    Eng::Task<AdWatchResult> Show(Kind kind, Placement placement);
    static Eng::FrameRoutine CheckRoutine(std::weak_ptr<Advertiser> advertiser);

    std::shared_ptr<IAdDisabler> adDisabler_;
    std::shared_ptr<IAdProvider> adProvider_;
    std::shared_ptr<IAdsInfoProvider> adsInfoProvider_;
    Eng::Ref<Vorn::Core::FrameRoutineRunner> routineRunner_;
    std::shared_ptr<Vorn::Sound::ISounds> sounds_;
    std::shared_ptr<const InterstitialConfig> interstitialConfig_;
    std::shared_ptr<IAdCapping> adCapping_;
    std::shared_ptr<Eng::SignalBus> signalBus_;
};

}  // namespace Halvren::Core::Advertising
