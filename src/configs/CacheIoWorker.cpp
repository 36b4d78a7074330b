// Reads and writes the configuration cache file, "cache.dat" in the persistent data folder.
#include "src/configs/CacheIoWorker.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Vorn::Configs {

CacheIoWorker::CacheIoWorker() : filename_(Eng::Application::PersistentDataPath() / FileName) {}

Eng::Task<std::optional<std::string>> CacheIoWorker::Read() {
    std::optional<Eng::Files::ReadResult> read = Eng::Files::ReadWithBackup(filename_);
    if (!read) return Eng::Task<std::optional<std::string>>::FromResult(std::optional<std::string>());
    if (read->fromBackup) {
        Eng::Log::Warning("Config cache " + filename_.string() + " is missing; reading its backup " +
                          Eng::Files::BackupPath(filename_).string());
    }
    return Eng::Task<std::optional<std::string>>::FromResult(std::optional<std::string>(std::move(read->bytes)));
}

bool CacheIoWorker::Write(const std::string& data) {
    try {
        Eng::Files::SafeWrite(filename_, data, {.keepBackup = true});
        return true;
    } catch (const std::exception& error) {
        Eng::Log::Error("Config cache could not be written: " + Eng::DescribeException(error));
        return false;
    }
}

}  // namespace Vorn::Configs
