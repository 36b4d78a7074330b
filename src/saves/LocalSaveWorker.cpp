// The file worker of the save module.
#include "src/saves/LocalSaveWorker.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "src/saves/SavePipeline.h"

namespace Vorn::Saves {

// Ties the save module to one file, leaving the backup and replacement work to Eng::Files. Read
// and Write pass on the same check, so both judge usable bytes alike; this constructor leaves it
// empty. The work is done within the call, and the returned tasks are already complete.
LocalSaveWorker::LocalSaveWorker() : filename_(Eng::Application::PersistentDataPath() / FileName) {}

LocalSaveWorker::LocalSaveWorker(Eng::Injector& injector)
    : LocalSaveWorker(Eng::Application::PersistentDataPath() / FileName,
                      CheckWith(injector.Resolve<SavePipeline>())) {}

Eng::ContentCheck LocalSaveWorker::CheckWith(std::shared_ptr<const SavePipeline> pipeline) {
    // The lambda shares ownership of the pipeline, so the check keeps it alive for as long as the
    // worker holds it.
    return [pipeline = std::move(pipeline)](std::string_view bytes) { return pipeline->FindProblem(bytes); };
}

Eng::Task<std::optional<std::string>> LocalSaveWorker::Read(std::optional<std::string>) {
    auto result = Eng::Files::ReadWithBackup(filename_, check_);
    // No result becomes an empty optional, not a failed task.
    if (!result) return Eng::Task<std::optional<std::string>>::FromResult(std::optional<std::string>());
    if (result->fromBackup) {
        const std::string why = result->problem.empty() ? "" : " (" + result->problem + ")";
        Eng::Log::Warning(filename_.filename().string() + " is missing or unreadable" + why + ", reading its backup " +
                          Eng::Files::BackupPath(filename_).filename().string());
    }
    return Eng::Task<std::optional<std::string>>::FromResult(std::optional<std::string>(std::move(result->bytes)));
}

Eng::Task<bool> LocalSaveWorker::Write(std::string data, std::optional<std::string>) {
    // A std::exception goes no further than this method, so callers must look at the task's answer
    // to learn that nothing was stored.
    try {
        Eng::Files::SafeWrite(filename_, data, {.keepBackup = true, .check = check_});
        return Eng::Task<bool>::FromResult(true);
    } catch (const std::exception& error) {
        Eng::Log::Error(Eng::DescribeException(error));
        return Eng::Task<bool>::FromResult(false);
    }
}

}  // namespace Vorn::Saves
