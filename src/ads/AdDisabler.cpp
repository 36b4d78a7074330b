// The saved switch that disables interstitials and the banner.
#include "src/ads/AdDisabler.h"

namespace Halvren::Core::Advertising {

std::shared_ptr<AdDisableSaveData> AdDisabler::Serialize() {
    auto save = std::make_shared<AdDisableSaveData>();
    save->ShouldDisable = shouldDisableAds_;
    return save;
}

void AdDisabler::Deserialize(const AdDisableSaveData& save, Eng::UtcTime) {
    shouldDisableAds_ = save.ShouldDisable;
}

}  // namespace Halvren::Core::Advertising
