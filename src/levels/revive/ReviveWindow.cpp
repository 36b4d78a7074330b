// The revive offer's window.
#include "src/levels/revive/ReviveWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Time.h"

namespace Halvren::LevelBased {

using Core::Advertising::AdWatchResult;

void ReviveWindow::Inject(Eng::Injector& injector) {
    advertiser_ = injector.Resolve<Core::Advertising::IAdvertiser>();
}

void ReviveWindow::Start() {
    startTime_ = time;
    StartCountdown();
    // NOTE: removed in OnDestroy; the button belongs to this window's tree anyway.
    if (Eng::Button* button = reviveButton.Get())
        reviveListener_ = button->onClick().AddListener([this] { TryRevive(); });
}

void ReviveWindow::OnDestroy() {
    if (Eng::Button* button = reviveButton.Get()) button->onClick().RemoveListener(reviveListener_);
}

Eng::FrameRoutine ReviveWindow::Countdown(Eng::Ref<ReviveWindow> window) {
    // The routine is hosted by the window, so it is stopped, never resumed, once the window
    // is gone; the check is for the step that runs at once.
    while (ReviveWindow* self = window.Get()) {
        if (!self->Step()) co_return;
        co_await Eng::Wait::NextFrame();
    }
}

bool ReviveWindow::Step() {
    time -= static_cast<float>(Eng::Time::deltaTime());
    UpdateView();
    if (!IsTimeUp()) return true;
    countdown_ = {};
    Refuse();
    return false;
}

void ReviveWindow::UpdateView() {
    if (Eng::Text* label = secondsLabel.Get())
        label->SetText(std::to_string(static_cast<int>(std::ceil(std::max(time, 0.0f)))));
    if (Eng::Image* fill = fillImage.Get()) fill->SetFillAmount(startTime_ > 0.0f ? time / startTime_ : 0.0f);
}

void ReviveWindow::StartCountdown() {
    StopCountdown();
    countdown_ = Eng::StartRoutine(*this, Countdown(Eng::Ref<ReviveWindow>(this)));
}

void ReviveWindow::StopCountdown() {
    if (countdown_) Eng::StopRoutine(countdown_);
    countdown_ = {};
}

void ReviveWindow::TryRevive() {
    if (Eng::Button* button = reviveButton.Get()) button->SetInteractable(false);
    StopCountdown();
    if (!advertiser_->HasRewardedVideoAndNotCapped(Placement())) {
        Resume();
        return;
    }
    ShowAd(Eng::Ref<ReviveWindow>(this), advertiser_, Placement());
}

Eng::Task<> ReviveWindow::ShowAd(Eng::Ref<ReviveWindow> window,
                                 std::shared_ptr<Core::Advertising::IAdvertiser> advertiser, std::string placement) {
    AdWatchResult result = AdWatchResult::NotAvailable;
    try {
        result = co_await advertiser->ShowRewardedAd(placement);
    } catch (...) {
        // A show that failed outright offers the ad again like any other unwatched one.
        if (ReviveWindow* self = window.Get()) self->Resume();
        throw;
    }
    // The window may have gone with its scene while the ad was on screen.
    ReviveWindow* self = window.Get();
    if (self == nullptr) co_return;
    if (result == AdWatchResult::Watched) self->Revive();
    else self->Resume();
}

void ReviveWindow::Resume() {
    StartCountdown();
    if (Eng::Button* button = reviveButton.Get())
        button->SetInteractable(advertiser_->HasRewardedVideoAndNotCapped(Placement()));
}

void ReviveWindow::Revive() {
    Stop();
    if (const auto& options = Options(); options && options->OnSuccess) options->OnSuccess();
}

void ReviveWindow::Refuse() {
    if (const auto& options = Options(); options && options->OnReject) options->OnReject();
    Stop();
}

void ReviveWindow::Stop() {
    if (Eng::Button* button = reviveButton.Get()) button->SetInteractable(false);
    StopCountdown();
    Close();
}

}  // namespace Halvren::LevelBased
