// The window shown after a completed level's delay.
#include "src/levels/LevelCompletedWindow.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

void LevelCompletedWindow::Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

void LevelCompletedWindow::Start() {
    // NOTE: removed in OnDestroy; the button belongs to this window's tree anyway.
    if (Eng::Button* button = nextButton.Get()) listener_ = button->onClick().AddListener([this] { Next(); });
}

void LevelCompletedWindow::OnDestroy() {
    if (Eng::Button* button = nextButton.Get()) button->onClick().RemoveListener(listener_);
}

void LevelCompletedWindow::Next() {
    if (IsClosing()) return;
    bus_->Fire<LevelCompleted>();
    Close();
}

}  // namespace Halvren::LevelBased
