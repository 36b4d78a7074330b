// The window shown during play; it goes when play stops.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/ui/Window.h"

namespace Halvren::LevelBased {

// From the moment it wakes it listens to LevelEnding and closes on it, whether the level is
// being completed, failed or restarted. NOTE: it listens from its creation rather than from
// its first frame, so a level that ends in the frame it started still closes it. Its template
// holds the gameplay's choice panel and the tutorial's pointer.
class GameWindow : public Vorn::Ui::Window, public Eng::IInjectable {
public:
    void Inject(Eng::Injector& injector) override;
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Eng::SignalBus> bus_;
    Eng::SignalToken ending_;
};

}  // namespace Halvren::LevelBased
