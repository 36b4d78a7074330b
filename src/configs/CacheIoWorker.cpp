// Reads and writes the configuration cache file, "cache.dat" in the persistent data folder.
#include "src/configs/CacheIoWorker.h"

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "src/configs/CacheSaver.h"

namespace Vorn::Configs {

namespace {

// Reading and writing share one test of a usable cache file: FindProblem decodes the bytes with
// CacheSaver's own decoder and returns the error text, or none when they parse. Read and Write
// both hand it to the engine's file helpers, so a file passes here exactly when CacheSaver can
// decode it.
std::optional<std::string> FindProblem(std::string_view bytes) {
    try {
        CacheSaver::FromFileBytes(std::string(bytes));
        return std::nullopt;
    } catch (const std::exception& error) {
        return Eng::DescribeException(error);
    }
}

}  // namespace

CacheIoWorker::CacheIoWorker() : filename_(Eng::Application::PersistentDataPath() / FileName) {}

Eng::Task<std::optional<std::string>> CacheIoWorker::Read() {
    std::optional<Eng::Files::ReadResult> read = Eng::Files::ReadWithBackup(filename_, FindProblem);
    if (!read) return Eng::Task<std::optional<std::string>>::FromResult(std::optional<std::string>());
    if (read->fromBackup) {
        // An empty problem text stands for an absent file and a filled one for a damaged file; the
        // warning is worded accordingly.
        const std::string state = read->problem.empty() ? "is missing" : "cannot be read (" + read->problem + ")";
        Eng::Log::Warning("Config cache " + filename_.string() + " " + state + "; reading its backup " +
                          Eng::Files::BackupPath(filename_).string());
    }
    return Eng::Task<std::optional<std::string>>::FromResult(std::optional<std::string>(std::move(read->bytes)));
}

bool CacheIoWorker::Write(const std::string& data) {
    try {
        Eng::Files::SafeWrite(filename_, data, {.keepBackup = true, .check = FindProblem});
        return true;
    } catch (const std::exception& error) {
        // Failures end here as a log line and a false result, so CacheSaver::Save needs no error
        // handling around the write.
        Eng::Log::Error("Config cache could not be written: " + Eng::DescribeException(error));
        return false;
    }
}

}  // namespace Vorn::Configs
