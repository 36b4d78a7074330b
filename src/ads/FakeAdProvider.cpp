// The placeholder ad provider of debug builds.
#include "src/ads/FakeAdProvider.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/di/DiError.h"
#include "engine/tween/Tween.h"

namespace Halvren::Core::Advertising {

namespace {

std::weak_ptr<FakeAdProvider>& EditorSlot() {
    static std::weak_ptr<FakeAdProvider> slot;
    return slot;
}

}  // namespace

FakeAdProvider::FakeAdProvider(Eng::Injector& injector)
    : uiBuilder_(injector.Resolve<Vorn::Ui::UiBuilder>()),
      bannerPanel_(injector.ResolveLazy<FakeBannerPanel>()) {}

std::shared_ptr<FakeAdProvider> FakeAdProvider::EditorInstance() {
    return EditorSlot().lock();
}

void FakeAdProvider::Start() {
    std::weak_ptr<FakeAdProvider> weak = weak_from_this();
    Eng::Tweens::DelayedCall(
        initDelay,
        [weak] {
            if (auto self = weak.lock()) self->isReady_ = true;
        },
        Eng::TweenTime::Real);
    EditorSlot() = weak;
}

Eng::Task<AdWatchResult> FakeAdProvider::ShowInterstitialAd(Placement placement) {
    return Show(placement.value_or(""), false);
}

Eng::Task<AdWatchResult> FakeAdProvider::ShowRewardedAd(Placement placement) {
    return Show(placement.value_or(""), true);
}

Eng::Task<AdWatchResult> FakeAdProvider::Show(std::string placement, bool rewarded) {
    // Held across the wait: the container owns the provider for the whole run, and a show
    // still open when it goes away must not resume into a freed provider.
    auto self = shared_from_this();
    Eng::TaskCompletionSource<AdWatchResult> pending;
    FakeAdWindow& window = uiBuilder_->CreateWindow<FakeAdWindow>(Vorn::Ui::UiRootType::Local);
    window_ = window;
    window.Placement = std::move(placement);
    window.IsRewarded = rewarded;
    window.Tcs = pending;
    // A named task, not a temporary in the co_await (see DebugAdShow's routine).
    Eng::Task<AdWatchResult> answered = pending.GetTask();
    const AdWatchResult result = co_await answered;
    window_.Reset();
    co_return result;
}

FakeBannerPanel* FakeAdProvider::BannerPanel() {
    try {
        return bannerPanel_.Get().Get();
    } catch (const Eng::DiError&) {
        // No panel in the scene: nothing to show or hide.
        return nullptr;
    }
}

void FakeAdProvider::ShowBanner() {
    if (FakeBannerPanel* panel = BannerPanel()) panel->SetShown(true);
}

void FakeAdProvider::HideBanner() {
    if (FakeBannerPanel* panel = BannerPanel()) panel->SetShown(false);
}

void FakeAdProvider::ForceCloseAd() {
    if (FakeAdWindow* window = window_.Get()) window->Cancel();
}

}  // namespace Halvren::Core::Advertising
