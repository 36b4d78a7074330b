// The placeholder ad provider of debug builds: a window in which the tester chooses.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "src/ads/FakeAdWindow.h"
#include "src/ads/FakeBannerPanel.h"
#include "src/ads/IAdEventTracker.h"
#include "src/ui/UiBuilder.h"

namespace Halvren::Core::Advertising {

// Available `initDelay` seconds of real time after Start, whatever the placement. A show of
// either kind opens a FakeAdWindow on the Local UI root and answers what the tester pressed:
// Watch is Watched, Cancel (or ForceCloseAd) is Closed. A show does not look at readiness.
// It never calls its availability listeners. Main thread.
class FakeAdProvider : public AvailabilityNotifications<IAdProvider>,
                       public std::enable_shared_from_this<FakeAdProvider> {
public:
    static constexpr float initDelay = 4.0f;

    explicit FakeAdProvider(Eng::Injector& injector);

    // The last started fake provider, for tooling; none when it is gone.
    static std::shared_ptr<FakeAdProvider> EditorInstance();

    void Start() override;

    bool HasRewardedVideos() const override { return isReady_; }
    bool HasInterstitialVideos() const override { return isReady_; }
    bool HasRewardedVideoAndNotCapped(const std::string&) const override { return isReady_; }
    bool HasInterstitialAndNotCapped(const std::string&) const override { return isReady_; }

    Eng::Task<AdWatchResult> ShowInterstitialAd(Placement placement) override;
    Eng::Task<AdWatchResult> ShowRewardedAd(Placement placement) override;
    // The banner panel's picture on and off, when there is one.
    void ShowBanner();
    void HideBanner() override;
    // Cancels the open window, if there is one.
    void ForceCloseAd();

    // The open window, or none.
    FakeAdWindow* Window() const { return window_.Get(); }

private:
    Eng::Task<AdWatchResult> Show(std::string placement, bool rewarded);
    FakeBannerPanel* BannerPanel();

    std::shared_ptr<Vorn::Ui::UiBuilder> uiBuilder_;
    Eng::Lazy<FakeBannerPanel> bannerPanel_;
    bool isReady_ = false;
    Eng::Ref<FakeAdWindow> window_;
};

}  // namespace Halvren::Core::Advertising
