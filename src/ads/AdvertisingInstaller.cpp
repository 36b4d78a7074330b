// The ad service's module.
#include "src/ads/AdvertisingInstaller.h"

#include "src/ads/AdCapping.h"
#include "src/ads/AdDisabler.h"
#include "src/ads/Advertiser.h"
#include "src/ads/AdsInfoProvider.h"
#include "src/ads/AdsSignals.h"
#include "src/ads/TimeProvider.h"

namespace Halvren::Core::Advertising {

void AdvertisingInstaller::InstallBindings() {
    Eng::Container& c = container();
    c.BindInterfacesTo<Advertiser, IAdvertiser, IAdEventTracker>().AsSingle();
    c.Bind<ITimeProvider>().To<TimeProvider>().AsSingle();
    c.BindInterfacesTo<AdDisabler, IAdDisabler, Vorn::Saves::ISaveableOf<AdDisableSaveData>>().AsSingle();
    c.Bind<IAdsInfoProvider>().To<AdsInfoProvider>().AsSingle();
    c.Bind<IAdCapping>().To<AdCapping>().AsSingle();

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
