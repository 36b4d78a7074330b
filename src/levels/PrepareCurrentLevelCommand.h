// Prepares the current level and waits until it is ready to start.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/core/flow/Command.h"
#include "src/levels/ILevelProvider.h"

namespace Halvren::LevelBased {

// Fires PrepareLevel with the current level (which runs LoadLevelCommand up to its wait),
// then waits for the next LevelReadyToStart with a one-shot handler; completes then. A
// current level that could not be built fails the command (std::runtime_error).
class PrepareCurrentLevelCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector);
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<ILevelProvider> levelProvider_;
    std::shared_ptr<Eng::SignalBus> bus_;
};

}  // namespace Halvren::LevelBased
