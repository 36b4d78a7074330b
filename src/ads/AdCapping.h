// The interstitial cool-downs: one global, and one per group of placements.
#pragma once

#include <memory>
#include <string>

#include "engine/di/Container.h"
#include "src/ads/AdsInfoProvider.h"
#include "src/ads/InterstitialConfig.h"

namespace Halvren::Core::Advertising {

class IAdCapping {
public:
    virtual ~IAdCapping() = default;
    virtual bool IsCapped(const std::string& placement) const = 0;
};

// Capped when a group cool-down of the placement has not passed (tested first, groups in
// list order, the first that caps ends the search), or when less than the global cool-down
// has passed since the last ad of any kind. Comparisons are strict: exactly the cool-down
// after a show is no longer capped. Main thread.
class AdCapping : public IAdCapping {
public:
    explicit AdCapping(Eng::Injector& injector);
    AdCapping(std::shared_ptr<IAdsInfoProvider> history,
              std::shared_ptr<const InterstitialConfig> config);

    bool IsCapped(const std::string& placement) const override;

private:
    bool IsCappedBySpecificCapping(const std::string& placement) const;
    bool IsCappedGlobally() const;

    std::shared_ptr<IAdsInfoProvider> history_;
    std::shared_ptr<const InterstitialConfig> config_;
};

}  // namespace Halvren::Core::Advertising
