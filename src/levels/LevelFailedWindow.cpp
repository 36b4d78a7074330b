// The window shown after a failed level's delay.
#include "src/levels/LevelFailedWindow.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

void LevelFailedWindow::Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

void LevelFailedWindow::Start() {
    // NOTE: removed in OnDestroy; the button belongs to this window's tree anyway.
    if (Eng::Button* button = restartButton.Get())
        listener_ = button->onClick().AddListener([this] { Restart(); });
}

void LevelFailedWindow::OnDestroy() {
    if (Eng::Button* button = restartButton.Get()) button->onClick().RemoveListener(listener_);
}

void LevelFailedWindow::Restart() {
    if (isClosing_) return;
    isClosing_ = true;
    bus_->Fire<LevelFailed>();
    Close();
}

}  // namespace Halvren::LevelBased
