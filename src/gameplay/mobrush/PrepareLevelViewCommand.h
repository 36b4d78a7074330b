// Spawns the crowds of a level that is ready to start.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/gameplay/assembly/LevelViewProvider.h"

namespace Halvren::Mobrush {

// On LevelReadyToStart: finds the level view of the placed area, then spawns its two crowds
// (MobrushLevel::PrepareCharacters). Completes at once; fails, ending its flow, when the
// placed area has no level view or the level cannot be spawned.
class PrepareLevelViewCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector) { levelViewProvider_ = injector.Resolve<Assembly::ILevelViewProvider>(); }
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<Assembly::ILevelViewProvider> levelViewProvider_;
};

}  // namespace Halvren::Mobrush
