// The contract of the ad service and of every ad provider, and what each adds to it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/input/ListenerList.h"
#include "src/ads/AdWatchResult.h"

namespace Halvren::Core::Advertising {

// The listeners of an availability change, each taking the new availability. Added and
// removed atomically; a change calls them in the order they were added.
using AvailabilityListeners = Eng::Input::ListenerList<bool>;
using AvailabilityListenerId = AvailabilityListeners::Id;

// A placement names where in the game an ad is asked for; none means "not set", which the
// ad service replaces with a generic one.
using Placement = std::optional<std::string>;

class IAdEventTracker {
public:
    virtual ~IAdEventTracker() = default;

    virtual bool HasRewardedVideos() const = 0;
    virtual bool HasInterstitialVideos() const = 0;
    virtual bool HasRewardedVideoAndNotCapped(const std::string& placement) const = 0;
    virtual bool HasInterstitialAndNotCapped(const std::string& placement) const = 0;

    virtual AvailabilityListenerId AddRewardedAdAvailabilityChanged(
        std::function<void(bool)> listener) = 0;
    virtual bool RemoveRewardedAdAvailabilityChanged(AvailabilityListenerId id) = 0;
    virtual AvailabilityListenerId AddInterstitialAdAvailabilityChanged(
        std::function<void(bool)> listener) = 0;
    virtual bool RemoveInterstitialAdAvailabilityChanged(AvailabilityListenerId id) = 0;

    // Complete later with how the show ended.
    virtual Eng::Task<AdWatchResult> ShowInterstitialAd(Placement placement) = 0;
    virtual Eng::Task<AdWatchResult> ShowRewardedAd(Placement placement) = 0;
    virtual void HideBanner() = 0;
};

// An ad provider: the one piece that talks to an ad network. Exactly one is bound.
class IAdProvider : public IAdEventTracker {
public:
    // Brings the provider up.
    virtual void Start() = 0;
};

// The two availability listener lists every tracker keeps and their four operations: derive a
// tracker from AvailabilityNotifications<its interface>.
template <class Tracker>
class AvailabilityNotifications : public Tracker {
public:
    AvailabilityListenerId AddRewardedAdAvailabilityChanged(
        std::function<void(bool)> listener) override {
        return rewardedAdAvailabilityChanged_.Add(std::move(listener));
    }
    bool RemoveRewardedAdAvailabilityChanged(AvailabilityListenerId id) override {
        return rewardedAdAvailabilityChanged_.Remove(id);
    }
    AvailabilityListenerId AddInterstitialAdAvailabilityChanged(
        std::function<void(bool)> listener) override {
        return interstitialAdAvailabilityChanged_.Add(std::move(listener));
    }
    bool RemoveInterstitialAdAvailabilityChanged(AvailabilityListenerId id) override {
        return interstitialAdAvailabilityChanged_.Remove(id);
    }

protected:
    AvailabilityListeners rewardedAdAvailabilityChanged_;
    AvailabilityListeners interstitialAdAvailabilityChanged_;
};

// The ad service as the game asks it.
class IAdvertiser : public IAdEventTracker {
public:
    using IAdEventTracker::HasInterstitialAndNotCapped;
    // False below the configured first level; otherwise the level-less check.
    virtual bool HasInterstitialAndNotCapped(const std::string& placement,
                                             std::int32_t level) const = 0;
};

}  // namespace Halvren::Core::Advertising
