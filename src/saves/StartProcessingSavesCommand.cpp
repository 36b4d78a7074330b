// Reading and choosing the save at start-up.
#include "src/saves/StartProcessingSavesCommand.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"

namespace Vorn::Saves {

namespace {

// The Debug flavour leaves the loaded save as readable JSON beside the save, for testers.
void WriteLoadedDump(const SavePipeline& pipeline, const SaveData& save) {
    // Without a model there is nothing to print, and the test also guards the dereference below.
    if (!Eng::Application::IsDebugFlavour() || !save.Result) return;
    // The dump is only an aid, so a failed conversion or write becomes a warning and start-up goes
    // on with the chosen save.
    try {
        Eng::Files::SafeWrite(Eng::Application::PersistentDataPath() / StartProcessingSavesCommand::LoadedDumpName,
                              pipeline.ToJson(*save.Result));
    } catch (const std::exception& error) {
        Eng::Log::Warning(std::string("Could not write the loaded save's JSON: ") + error.what());
    }
}

}  // namespace

// Both workers have the same interface; the SaveOrigin id decides which binding each one gets.
StartProcessingSavesCommand::StartProcessingSavesCommand(Eng::Injector& injector)
    : remoteWorker_(injector.Resolve<ISaveIoWorker>(SaveOrigin::Remote)),
      localWorker_(injector.Resolve<ISaveIoWorker>(SaveOrigin::Local)),
      autoConflictSolver_(injector.Resolve<IAutoConflictSolver>()),
      savePipeline_(injector.Resolve<SavePipeline>()),
      saveHolder_(injector.Resolve<SaveHolder>()) {}

// Reads the remote origin, then the local one, and lets the solver choose. Both branches at the
// end fill the holder, from which WaitAndApplySaveCommand later takes the save.
Eng::Task<> StartProcessingSavesCommand::Execute() {
    SaveParsingResult remoteResult = co_await savePipeline_->GetSaveModelAsync(remoteWorker_, std::nullopt);
    RemoteSaveData remote(std::move(remoteResult.SaveModel), remoteResult.HasErrors);
    SaveParsingResult localResult = co_await savePipeline_->GetSaveModelAsync(localWorker_, std::nullopt);
    LocalSaveData local(std::move(localResult.SaveModel), localResult.HasErrors);

    ConflictSolveResult result = autoConflictSolver_->Solve(local, remote);
    // A Forced choice may still carry an empty save, so it is tested separately. The test for a
    // missing Result comes before the dereference and also keeps the else branch's use of it
    // valid.
    const bool nothingChosen = result.Status == ConflictSolveStatus::BothCorrupted ||
                               result.Status == ConflictSolveStatus::BothEmpty || !result.Result ||
                               (result.Status == ConflictSolveStatus::Forced && result.Result->IsEmpty());
    if (nothingChosen) {
        saveHolder_->SetSave(InitialSaveData());
    } else {
        // The dump has to come before the next line, which moves the save into the holder.
        WriteLoadedDump(*savePipeline_, *result.Result);
        saveHolder_->SetSave(std::move(*result.Result));
    }
}

}  // namespace Vorn::Saves
