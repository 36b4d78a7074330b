// The window shown after a failed level's delay, with its "Restart" button.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/ui/Button.h"
#include "src/ui/Window.h"

namespace Halvren::LevelBased {

// Restart(): unless it is closing already, marks itself closing, fires LevelFailed, then
// closes.
class LevelFailedWindow : public Vorn::Ui::Window, public Eng::IInjectable {
public:
    // Set in the template; runs Restart().
    Eng::Ref<Eng::Button> restartButton;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    void Restart();

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::ListenerId listener_;
    bool isClosing_ = false;
};

}  // namespace Halvren::LevelBased
