// A tester's way to put an ad on screen in debug builds, where no flow of the game asks for
// one: MOBRUSH_SHOW_AD names a show made once the game scene has loaded.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/async/FrameRoutine.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/di/SignalBus.h"
#include "src/ads/IAdEventTracker.h"
#include "src/core/app/FrameRoutineRunner.h"

namespace Halvren::Core::Advertising {

// MOBRUSH_SHOW_AD is "interstitial" or "rewarded", optionally followed by ":" and a placement
// ("rewarded:Revive"); the placements default to "DebugInterstitial" and "DebugRewarded".
// When the game scene has loaded, the show waits until the service has such an ad, then
// asks for it and logs how it ended. MOBRUSH_AD_PROVIDER=fake leaves the placeholder provider
// in place of the mediation one (see ApplovinMaxAdsInstaller). Read in debug builds only.
class DebugAdShow : public Eng::IInitializable, public std::enable_shared_from_this<DebugAdShow> {
public:
    static constexpr const char* ShowVariable = "MOBRUSH_SHOW_AD";
    static constexpr const char* ProviderVariable = "MOBRUSH_AD_PROVIDER";

    struct Request {
        bool rewarded = false;
        std::string placement;
    };
    // The request MOBRUSH_SHOW_AD makes, or none (also for a value it cannot read, which is
    // logged as a warning).
    static std::optional<Request> RequestFromEnvironment();
    // Whether MOBRUSH_AD_PROVIDER asks for the placeholder provider.
    static bool FakeProviderRequested();

    explicit DebugAdShow(Eng::Injector& injector);
    void Initialize() override;

private:
    static Eng::FrameRoutine ShowWhenReady(std::weak_ptr<DebugAdShow> self, Request request);

    std::shared_ptr<IAdvertiser> advertiser_;
    std::shared_ptr<Eng::SignalBus> signalBus_;
    Eng::Ref<Vorn::Core::FrameRoutineRunner> routineRunner_;
    Eng::ScopedSignalSubscription subscription_;
};

}  // namespace Halvren::Core::Advertising
