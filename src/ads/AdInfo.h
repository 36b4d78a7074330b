// One entry of the ad show history.
#pragma once

#include <string>

#include "src/ads/AdWatchResult.h"
#include "src/ads/ITimeProvider.h"

namespace Halvren::Core::Advertising {

// Immutable.
class AdInfo {
public:
    AdInfo(std::string placement, DateTime watchTime, AdWatchResult watchResult)
        : placement_(std::move(placement)), watchTime_(watchTime), watchResult_(watchResult) {}

    const std::string& Placement() const { return placement_; }
    // When the show ended, in UTC.
    DateTime WatchTime() const { return watchTime_; }
    AdWatchResult WatchResult() const { return watchResult_; }

private:
    std::string placement_;
    DateTime watchTime_;
    AdWatchResult watchResult_;
};

}  // namespace Halvren::Core::Advertising
