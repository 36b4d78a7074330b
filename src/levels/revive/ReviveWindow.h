// The offer to continue a failed level by watching a rewarded ad, within a countdown.
#pragma once

#include <memory>
#include <string>

#include "engine/async/FrameRoutine.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/ads/IAdEventTracker.h"
#include "src/levels/revive/ReviveWindowOptions.h"
#include "src/ui/WindowT.h"

namespace Halvren::LevelBased {

// When it starts, the countdown runs from `time` seconds of game time (its first step at
// once, then one a frame): the label shows the whole seconds left rounded up, the fill the
// share of time left; at zero the window refuses by itself.
// The revive button stops the countdown while the rewarded ad for "Revive" is asked for and
// shown. A watched ad revives; anything else (no ad, capped, closed early, failed) resumes the
// countdown from where it stood, with the button interactable exactly while an ad is ready.
// Revive(): Stop(), then OnSuccess. Refuse(): OnReject, then Stop(). Stop(): button off,
// countdown stopped, window closed. Main thread.
class ReviveWindow : public Vorn::Ui::WindowT<ReviveWindowOptions>, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Eng::Text> secondsLabel;
    Eng::Ref<Eng::Image> fillImage;
    float time = 3.0f;  // seconds left
    Eng::Ref<Eng::Button> reviveButton;

    // The advertising placement of the window's rewarded ad.
    std::string Placement() const { return "Revive"; }
    bool IsTimeUp() const { return time <= 0.0f; }

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    // May be bound to a button of the template.
    void Refuse();
    // The revive button's.
    void TryRevive();

private:
    static Eng::FrameRoutine Countdown(Eng::Ref<ReviveWindow> window);
    // Waits for the ad and hands its result back, unless the window went in the meantime.
    static Eng::Task<> ShowAd(Eng::Ref<ReviveWindow> window,
                              std::shared_ptr<Core::Advertising::IAdvertiser> advertiser, std::string placement);
    // One countdown step: false once the time is up (the window then refused).
    bool Step();
    void UpdateView();
    void StartCountdown();
    void StopCountdown();
    void Revive();
    void Resume();
    void Stop();

    std::shared_ptr<Core::Advertising::IAdvertiser> advertiser_;
    float startTime_ = 0.0f;
    Eng::RoutineHandle countdown_;
    Eng::ListenerId reviveListener_;
};

}  // namespace Halvren::LevelBased
