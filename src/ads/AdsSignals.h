// The signals of the ad service, fired before, during and after every show.
#pragma once

#include <string>

#include "src/ads/AdWatchResult.h"

namespace Halvren::Core::Advertising {

struct InterstitialAdRequested {
    std::string placement;
    bool isAdAvailable = false;
};
struct InterstitialAdStarted {
    std::string placement;
};
struct InterstitialAdWatched {
    std::string placement;
    AdWatchResult result = AdWatchResult::NotAvailable;
};
struct RewardedAdRequested {
    std::string placement;
    bool isAdAvailable = false;
};
struct RewardedAdStarted {
    std::string placement;
};
struct RewardedAdWatched {
    std::string placement;
    AdWatchResult result = AdWatchResult::NotAvailable;
};
// Declared, never fired.
struct BannerRequested {};
struct BannerStarted {};
struct BannerWatched {};

}  // namespace Halvren::Core::Advertising
