// Moves the player on to the next level, and saves it.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/levels/ILevelProvider.h"

namespace Halvren::LevelBased {

// ILevelProvider.MoveToNext(); completes at once (fails when the next level cannot be built).
class MoveToNextLevelCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector) { levelProvider_ = injector.Resolve<ILevelProvider>(); }
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<ILevelProvider> levelProvider_;
};

}  // namespace Halvren::LevelBased
