// The interstitial cool-downs.
#include "src/ads/AdCapping.h"

#include <algorithm>
#include <limits>

namespace Halvren::Core::Advertising {

// Tells whether an interstitial must still wait, by comparing times from the show history with the
// configured cool-downs. The placement's groups are asked first, the global limit only if none of
// them caps. No result is kept here, so a newly recorded show counts from the next question on.
AdCapping::AdCapping(Eng::Injector& injector)
    : AdCapping(injector.Resolve<IAdsInfoProvider>(), injector.Resolve<InterstitialConfig>()) {}

AdCapping::AdCapping(std::shared_ptr<IAdsInfoProvider> history,
                     std::shared_ptr<const InterstitialConfig> config)
    : history_(std::move(history)), config_(std::move(config)) {}

bool AdCapping::IsCapped(const std::string& placement) const {
    return IsCappedBySpecificCapping(placement) || IsCappedGlobally();
}

bool AdCapping::IsCappedBySpecificCapping(const std::string& placement) const {
    for (const PlacementsCappingSetup& setup : config_->General().SpecificCappings) {
        const auto& group = setup.PlacementsGroup;
        if (std::find(group.begin(), group.end(), placement) == group.end()) continue;
        // The minimum over the members is the time since the group's latest show: with members
        // last shown 200 and 40 seconds ago it is 40, so a TimeCapping of 60 caps.
        double sinceGroup = std::numeric_limits<double>::infinity();
        for (const std::string& member : group) {
            sinceGroup =
                std::min(sinceGroup, TotalSeconds(history_->TimeSinceLastAdWatched(member)));
        }
        if (sinceGroup < setup.TimeCapping) return true;
    }
    return false;
}

bool AdCapping::IsCappedGlobally() const {
    return TotalSeconds(history_->TimeSinceLastAdWatched()) < config_->General().GlobalTimeCapping;
}

}  // namespace Halvren::Core::Advertising
