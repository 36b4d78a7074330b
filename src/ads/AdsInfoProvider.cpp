// The history of ad shows.
#include "src/ads/AdsInfoProvider.h"

namespace Halvren::Core::Advertising {

// Keeps finished shows in a deque and measures the time since them with the injected clock.
// RegisterAdWatch adds at the front, and the lookups depend on that order: the first match is the
// latest show.
AdsInfoProvider::AdsInfoProvider(Eng::Injector& injector)
    : AdsInfoProvider(injector.Resolve<ITimeProvider>()) {}

AdsInfoProvider::AdsInfoProvider(std::shared_ptr<ITimeProvider> timeProvider)
    : timeProvider_(std::move(timeProvider)) {}

DateTime AdsInfoProvider::LastAdWatchTime() const {
    return history_.empty() ? MinDateTime : history_.front().WatchTime();
}

DateTime AdsInfoProvider::LastAdWatchTime(const std::string& placement) const {
    for (const AdInfo& entry : history_) {
        if (entry.Placement() == placement) return entry.WatchTime();
    }
    // The oldest possible time makes the elapsed span huge, so a placement without a show is past
    // any ordinary cool-down.
    return MinDateTime;
}

TimeSpan AdsInfoProvider::TimeSinceLastAdWatched() const {
    return timeProvider_->CurrentTime() - LastAdWatchTime();
}

TimeSpan AdsInfoProvider::TimeSinceLastAdWatched(const std::string& placement) const {
    return timeProvider_->CurrentTime() - LastAdWatchTime(placement);
}

void AdsInfoProvider::RegisterAdWatch(const std::string& placement, AdWatchResult result) {
    // After 32 newer shows a placement's entry is dropped, and it reads as never shown.
    history_.emplace_front(placement, timeProvider_->CurrentTime(), result);
    while (history_.size() > MaxEntries) history_.pop_back();
}

}  // namespace Halvren::Core::Advertising
