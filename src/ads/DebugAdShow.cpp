// A tester's way to put an ad on screen in debug builds.
#include "src/ads/DebugAdShow.h"

#include <cstdlib>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "src/core/scenes/GameSceneLoaded.h"

namespace Halvren::Core::Advertising {

std::optional<DebugAdShow::Request> DebugAdShow::RequestFromEnvironment() {
    const char* value = std::getenv(ShowVariable);
    if (value == nullptr || *value == '\0') return std::nullopt;
    const std::string text = value;
    const std::size_t colon = text.find(':');
    const std::string kind = text.substr(0, colon);
    Request request;
    if (kind == "rewarded") {
        request.rewarded = true;
    } else if (kind != "interstitial") {
        Eng::Log::Warning(std::string(ShowVariable) +
                          " must be \"interstitial\" or \"rewarded\" (optionally \":\" and "
                          "a placement), not \"" +
                          text + "\"; no ad is shown");
        return std::nullopt;
    }
    request.placement = colon == std::string::npos ? "" : text.substr(colon + 1);
    if (request.placement.empty())
        request.placement = request.rewarded ? "DebugRewarded" : "DebugInterstitial";
    return request;
}

bool DebugAdShow::FakeProviderRequested() {
    const char* value = std::getenv(ProviderVariable);
    return value != nullptr && std::string(value) == "fake";
}

DebugAdShow::DebugAdShow(Eng::Injector& injector)
    : advertiser_(injector.Resolve<IAdvertiser>()),
      signalBus_(injector.Resolve<Eng::SignalBus>()),
      routineRunner_(injector.Resolve<Vorn::Core::FrameRoutineRunner>()) {}

void DebugAdShow::Initialize() {
    const std::optional<Request> request = RequestFromEnvironment();
    if (!request) return;
    std::weak_ptr<DebugAdShow> weak = weak_from_this();
    subscription_ = signalBus_->SubscribeScoped<Flow::GameSceneLoaded>([weak, request = *request] {
        auto self = weak.lock();
        if (!self) return;
        self->subscription_.Reset();
        self->routineRunner_->StartRoutine(ShowWhenReady(weak, request));
    });
}

// NOTE: the routine holds the helper weakly, and never across a wait; it ends by itself if the
// helper goes first. It polls rather than awaiting a Wait::Until: g++ 12 destroys the
// temporaries of an earlier co_await expression (a condition's captures) a second time when a
// routine is freed at a later suspension, as every routine still waiting at shutdown is.
Eng::FrameRoutine DebugAdShow::ShowWhenReady(std::weak_ptr<DebugAdShow> self, Request request) {
    Eng::Log::Info("<color=cyan>Debug: waiting for " +
                   std::string(request.rewarded ? "a rewarded ad" : "an interstitial") +
                   " to show at " + request.placement + "</color>");
    Eng::Task<AdWatchResult> shown;
    while (!shown.IsValid()) {
        {
            auto helper = self.lock();
            if (!helper) co_return;
            IAdvertiser& ads = *helper->advertiser_;
            if (request.rewarded ? ads.HasRewardedVideos() : ads.HasInterstitialVideos()) {
                shown = request.rewarded ? ads.ShowRewardedAd(request.placement)
                                         : ads.ShowInterstitialAd(request.placement);
                break;
            }
        }
        co_await Eng::Wait::Seconds(0.25);
    }
    while (!shown.IsCompleted()) co_await Eng::Wait::NextFrame{};
    if (shown.IsCompletedSuccessfully()) {
        Eng::Log::Info("<color=cyan>Debug: the ad at " + request.placement + " ended " +
                       std::string(*Eng::EnumToName(shown.Result())) + "</color>");
    } else {
        Eng::Log::Exception(shown.Exception());
    }
}

}  // namespace Halvren::Core::Advertising
