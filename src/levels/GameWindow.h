// The window shown during play; it goes when play stops.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/ui/Window.h"

namespace Halvren::LevelBased {

// When it starts it subscribes to LevelEnding and closes on it, whether the level is being
// completed, failed or restarted. Its template holds the gameplay's choice panel and the
// tutorial's pointer.
class GameWindow : public Vorn::Ui::Window, public Eng::IInjectable {
public:
    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::SignalToken ending_;
};

}  // namespace Halvren::LevelBased
