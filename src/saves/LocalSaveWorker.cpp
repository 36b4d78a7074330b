// The file worker of the save module.
#include "src/saves/LocalSaveWorker.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Vorn::Saves {

LocalSaveWorker::LocalSaveWorker() : filename_(Eng::Application::PersistentDataPath() / FileName) {}

Eng::Task<std::optional<std::string>> LocalSaveWorker::Read(std::optional<std::string>) {
    auto result = Eng::Files::ReadWithBackup(filename_);
    if (!result) return Eng::Task<std::optional<std::string>>::FromResult(std::optional<std::string>());
    if (result->fromBackup) {
        Eng::Log::Warning(filename_.filename().string() + " is missing or unreadable, reading its backup " +
                          Eng::Files::BackupPath(filename_).filename().string());
    }
    return Eng::Task<std::optional<std::string>>::FromResult(std::optional<std::string>(std::move(result->bytes)));
}

Eng::Task<bool> LocalSaveWorker::Write(std::string data, std::optional<std::string>) {
    try {
        Eng::Files::SafeWrite(filename_, data, {.keepBackup = true});
        return Eng::Task<bool>::FromResult(true);
    } catch (const std::exception& error) {
        Eng::Log::Error(Eng::DescribeException(error));
        return Eng::Task<bool>::FromResult(false);
    }
}

}  // namespace Vorn::Saves
