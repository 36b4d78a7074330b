// The history of ad shows, newest first, and the time since the last ones.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/di/Container.h"
#include "src/ads/AdInfo.h"
#include "src/ads/ITimeProvider.h"

namespace Halvren::Core::Advertising {

class IAdsInfoProvider {
public:
    virtual ~IAdsInfoProvider() = default;
    // Now minus the end of the newest show; about two thousand years when there was none.
    virtual TimeSpan TimeSinceLastAdWatched() const = 0;
    // The same for the newest show at `placement` (exact comparison).
    virtual TimeSpan TimeSinceLastAdWatched(const std::string& placement) const = 0;
    // Records a show that ended now, whatever its kind and result.
    virtual void RegisterAdWatch(const std::string& placement, AdWatchResult result) = 0;
};

// Holds the 32 newest shows in memory only: every start of the application begins with an
// empty history, so a restart lifts every cool-down. Main thread.
class AdsInfoProvider : public IAdsInfoProvider {
public:
    static constexpr std::size_t MaxEntries = 32;

    explicit AdsInfoProvider(Eng::Injector& injector);
    explicit AdsInfoProvider(std::shared_ptr<ITimeProvider> timeProvider);

    TimeSpan TimeSinceLastAdWatched() const override;
    TimeSpan TimeSinceLastAdWatched(const std::string& placement) const override;
    void RegisterAdWatch(const std::string& placement, AdWatchResult result) override;

    // The end of the newest show (at `placement`), or MinDateTime when there is none.
    DateTime LastAdWatchTime() const;
    DateTime LastAdWatchTime(const std::string& placement) const;

    // Newest first.
    std::vector<AdInfo> History() const { return {history_.begin(), history_.end()}; }

private:
    std::shared_ptr<ITimeProvider> timeProvider_;
    std::deque<AdInfo> history_;
};

}  // namespace Halvren::Core::Advertising
