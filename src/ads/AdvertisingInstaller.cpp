// The ad service's module.
#include "src/ads/AdvertisingInstaller.h"

#include "src/ads/AdCapping.h"
#include "src/ads/AdDisabler.h"
#include "src/ads/AdsInfoProvider.h"
#include "src/ads/AdsSignals.h"
#include "src/ads/Advertiser.h"
#include "src/ads/DebugAdShow.h"
#include "src/ads/TimeProvider.h"
#include "src/core/app/BuildType.h"

namespace Halvren::Core::Advertising {

// Ties the ad service, its rules and its signals together in the container. The service asks
// AdCapping, which reads the history, which in turn reads the clock. Sharing single instances
// matters here: the service writes shows into the same history that the capping reads, and with
// two histories no cool-down would ever start.
void AdvertisingInstaller::InstallBindings() {
    Eng::Container& c = container();
    c.BindInterfacesTo<Advertiser, IAdvertiser, IAdEventTracker>().AsSingle();
    c.Bind<ITimeProvider>().To<TimeProvider>().AsSingle();
    // One object under both interfaces: the switch restored through the save interface is the one
    // the service asks through IAdDisabler.
    c.BindInterfacesTo<AdDisabler, IAdDisabler, Vorn::Saves::ISaveableOf<AdDisableSaveData>>()
        .AsSingle();
    c.Bind<IAdsInfoProvider>().To<AdsInfoProvider>().AsSingle();
    c.Bind<IAdCapping>().To<AdCapping>().AsSingle();
    // A tester's show on request, in debug builds only; bound after the service, so that it
    // is initialised after it.
    if (Vorn::Core::SharesBit(Vorn::Core::CurrentBuildType(), Vorn::Core::BuildType::Debug)) {
        c.BindInterfacesTo<DebugAdShow>().AsSingle();
    }

    DeclareSignal<RewardedAdWatched>();
    DeclareSignal<RewardedAdRequested>();
    DeclareSignal<RewardedAdStarted>();
    DeclareSignal<InterstitialAdWatched>();
    DeclareSignal<InterstitialAdStarted>();
    DeclareSignal<InterstitialAdRequested>();
    DeclareSignal<BannerRequested>();
    DeclareSignal<BannerStarted>();
    DeclareSignal<BannerWatched>();
}

}  // namespace Halvren::Core::Advertising
