// Start sequence, third step: reads both save origins and chooses the save to apply.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/saves/ConflictSolving.h"
#include "src/saves/SaveHolder.h"
#include "src/saves/SaveIo.h"
#include "src/saves/SavePipeline.h"

namespace Vorn::Saves {

// Completes once the chosen save is in the SaveHolder; unreadable origins do not fail it
// (the pipeline logged them) but make the game start from initial values.
class StartProcessingSavesCommand : public Vorn::Core::Command {
public:
    static constexpr const char* LoadedDumpName = "savefile.loaded.json";

    explicit StartProcessingSavesCommand(Eng::Injector& injector);
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<ISaveIoWorker> remoteWorker_;
    std::shared_ptr<ISaveIoWorker> localWorker_;
    std::shared_ptr<IAutoConflictSolver> autoConflictSolver_;
    std::shared_ptr<SavePipeline> savePipeline_;
    std::shared_ptr<SaveHolder> saveHolder_;
};

}  // namespace Vorn::Saves
