// Stand-ins of the ad service's collaborators for its tests: a provider whose shows the test
// answers, a sound service that records muting, a clock the test moves, a disable switch.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/TaskCompletionSource.h"
#include "src/ads/AdDisabler.h"
#include "src/ads/IAdEventTracker.h"
#include "src/ads/ITimeProvider.h"
#include "src/sounds/ISounds.h"

namespace Halvren::Core::Advertising::Testing {

// Time stands still until a test moves it, so tests can compare recorded times with `now` for
// exact equality and place a question right on the edge of a cool-down.
class ManualTime : public ITimeProvider {
public:
    // 2024-05-01T12:00:00Z.
    DateTime now =
        DateTime{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours{12}};
    DateTime CurrentTime() const override { return now; }
    // The cast cuts the fraction of a second down to whole TimeSpan ticks, rounding toward zero. A
    // negative argument moves the clock back.
    void Advance(double seconds) {
        now += std::chrono::duration_cast<TimeSpan>(std::chrono::duration<double>(seconds));
    }
};

class SwitchableAdDisabler : public IAdDisabler {
public:
    // Read anew at each call, so a test may set it before or after the service has started.
    bool disabled = false;
    bool ShouldDisableAds() const override { return disabled; }
};

// Records the order of mute calls among the other calls of a test (`log` is shared).
class RecordingSounds : public Vorn::Sound::ISounds {
public:
    // The log is shared by pointer with the other test doubles and the test itself. Mutes,
    // provider calls and signals land in one list, and that list is what proves their relative
    // order.
    explicit RecordingSounds(std::shared_ptr<std::vector<std::string>> log)
        : log_(std::move(log)) {}
    bool muted = false;
    // Both getters derive from `muted`, and the setters below do nothing. Within this class just
    // Mute and Unmute change the answers.
    bool SoundsEnabled() const override { return !muted; }
    void SetSoundsEnabled(bool) override {}
    bool MusicEnabled() const override { return !muted; }
    void SetMusicEnabled(bool) override {}
    void PlayTheme(Vorn::Sound::AudioClipPtr, float) override {}
    void PlaySound(Vorn::Sound::AudioClipPtr, float, float, float, float) override {}
    void Mute() override {
        muted = true;
        log_->push_back("Mute");
    }
    void Unmute() override {
        muted = false;
        log_->push_back("Unmute");
    }
    void ApplySettings(bool, bool) override {}

private:
    std::shared_ptr<std::vector<std::string>> log_;
};

// Answers availability from its flags; each show stays pending until the test completes it.
class ScriptedAdProvider : public IAdProvider {
public:
    explicit ScriptedAdProvider(std::shared_ptr<std::vector<std::string>> log)
        : log_(std::move(log)) {}

    bool started = false;
    bool rewardedReady = true;
    bool interstitialReady = true;
    // A count rather than a flag, because a test waits for it to rise above zero while the
    // service's routine runs over several frames.
    int bannerHides = 0;
    // What the sound service's state was when a show reached the provider.
    std::shared_ptr<RecordingSounds> sounds;
    // One entry for each show, in the order of the calls. Without a sound service in `sounds` the
    // entry is false.
    std::vector<bool> mutedAtShow;
    // The oldest show is at the front. Several shows can be pending at once, and Answer and Fail
    // settle them in the order they were started.
    std::deque<Eng::TaskCompletionSource<AdWatchResult>> pending;
    // Tests call these two lists directly to play the part of a provider that announces a change.
    // Calling them does not touch rewardedReady or interstitialReady, so the announcement and the
    // polled state can be made to differ.
    AvailabilityListeners rewardedChanged;
    AvailabilityListeners interstitialChanged;

    void Start() override { started = true; }
    bool HasRewardedVideos() const override { return rewardedReady; }
    bool HasInterstitialVideos() const override { return interstitialReady; }
    // Capping is not imitated: both NotCapped questions answer from the readiness flags. This one
    // leaves no trace in the log, while the interstitial one below does, which lets a test prove
    // that the provider was or was not asked.
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return rewardedReady; }
    bool HasInterstitialAndNotCapped(const std::string& placement) const override {
        log_->push_back("provider asked " + placement);
        return interstitialReady;
    }
    AvailabilityListenerId AddRewardedAdAvailabilityChanged(std::function<void(bool)> l) override {
        return rewardedChanged.Add(std::move(l));
    }
    bool RemoveRewardedAdAvailabilityChanged(AvailabilityListenerId id) override {
        return rewardedChanged.Remove(id);
    }
    AvailabilityListenerId AddInterstitialAdAvailabilityChanged(
        std::function<void(bool)> l) override {
        return interstitialChanged.Add(std::move(l));
    }
    bool RemoveInterstitialAdAvailabilityChanged(AvailabilityListenerId id) override {
        return interstitialChanged.Remove(id);
    }
    Eng::Task<AdWatchResult> ShowInterstitialAd(Placement placement) override {
        // A missing placement becomes visible text in the log, so a show that reaches the provider
        // without a name can be told from a named one.
        return Show("interstitial " + placement.value_or("<none>"));
    }
    Eng::Task<AdWatchResult> ShowRewardedAd(Placement placement) override {
        return Show("rewarded " + placement.value_or("<none>"));
    }
    void HideBanner() override { ++bannerHides; }

    // Answers the oldest pending show.
    void Answer(AdWatchResult result) {
        // There must be a pending show, because front() on an empty deque is undefined. The copy
        // completes the task handed out earlier, and the entry is removed first so that code run
        // by the completion finds the queue already moved on.
        auto next = pending.front();
        pending.pop_front();
        next.SetResult(result);
    }
    // Follows the same path as Answer, but the waiting task ends faulted with this exception
    // instead of a result.
    void Fail(std::exception_ptr error) {
        auto next = pending.front();
        pending.pop_front();
        next.SetException(error);
    }

private:
    // The mute state is sampled at the moment of the call, so a service that muted later would be
    // recorded as false. The returned task belongs to the source just added at the back and stays
    // open until Answer or Fail reaches it.
    Eng::Task<AdWatchResult> Show(const std::string& what) {
        log_->push_back("provider shows " + what);
        mutedAtShow.push_back(sounds && sounds->muted);
        pending.emplace_back();
        return pending.back().GetTask();
    }

    std::shared_ptr<std::vector<std::string>> log_;
};

}  // namespace Halvren::Core::Advertising::Testing
