// The window shown during play.
#include "src/levels/GameWindow.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

void GameWindow::Inject(Eng::Injector& injector) { bus_ = injector.Resolve<Eng::SignalBus>(); }

void GameWindow::Awake() {
    Window::Awake();
    // NOTE: withdrawn in OnDestroy, so the handler never reaches a dead window.
    ending_ = bus_->Subscribe<LevelEnding>([this] { Close(); });
}

void GameWindow::OnDestroy() {
    if (ending_) bus_->TryUnsubscribe(ending_);
    ending_ = {};
}

}  // namespace Halvren::LevelBased
