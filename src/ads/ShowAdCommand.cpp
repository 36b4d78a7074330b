// The game's interstitial commands.
#include "src/ads/ShowAdCommand.h"

namespace Halvren::Core::Advertising {

void ShowAdCommand::Inject(Eng::Injector& injector) {
    advertiser_ = injector.Resolve<IAdvertiser>();
    levelProvider_ = injector.Resolve<LevelBased::ILevelProvider>();
}

Eng::Task<> ShowAdCommand::Execute() {
    // Copies: the wait below may outlive the command's run.
    const std::string placement = Placement();
    std::shared_ptr<IAdvertiser> advertiser = advertiser_;
    if (!advertiser->HasInterstitialAndNotCapped(placement, levelProvider_->CurrentLevelNumber()))
        co_return;
    Eng::Task<AdWatchResult> shown = advertiser->ShowInterstitialAd(placement);
    co_await shown;
}

}  // namespace Halvren::Core::Advertising
