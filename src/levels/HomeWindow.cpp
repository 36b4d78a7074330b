// The window shown before a level.
#include "src/levels/HomeWindow.h"

#include <string>

#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

void HomeWindow::Inject(Eng::Injector& injector) {
    bus_ = injector.Resolve<Eng::SignalBus>();
    levelProvider_ = injector.Resolve<ILevelProvider>();
}

void HomeWindow::Awake() {
    Window::Awake();
    // NOTE: written when it wakes, not when it starts: a window the flow opens is drawn once
    // before it starts, and that frame would show the template's text.
    if (Eng::Text* label = levelNumber.Get()) {
        label->SetText("Level " + std::to_string(levelProvider_->CurrentLevelNumber()));
    }
    // NOTE: withdrawn in OnDestroy, so the handler never reaches a dead window.
    ending_ = bus_->Subscribe<LevelEnding>([this] {
        levelEnded_ = true;
        Close();
    });
}

void HomeWindow::Start() {
    if (Eng::Button* button = startControl.Get()) {
        // NOTE: removed in OnDestroy; the button belongs to this window's tree anyway.
        startListener_ = button->onClick().AddListener([this] { Close(); });
    }
}

void HomeWindow::OnDestroy() {
    if (Eng::Button* button = startControl.Get()) button->onClick().RemoveListener(startListener_);
    if (ending_) bus_->TryUnsubscribe(ending_);
    ending_ = {};
}

void HomeWindow::BeforeClosing() {
    // Closing runs once per window, however often its control is hit while it fades.
    if (!levelEnded_) bus_->Fire<LevelStarted>();
}

}  // namespace Halvren::LevelBased
