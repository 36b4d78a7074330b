// Reads and writes "save.dat" in the persistent data folder.
#pragma once

#include <filesystem>

#include "src/saves/SaveIo.h"

namespace Vorn::Saves {

// Both operations complete at once. The key is not used.
// Writing is durable: the bytes go to "save.dat.tmp", are flushed to disk, the old file is
// hard-linked to "save.dat.bak", then the temporary file is renamed over "save.dat"; so a
// crash at any point leaves a whole save in "save.dat" and ".bak" holds the previous one.
// Reading falls back to "save.dat.bak" (with a warning) when "save.dat" is missing or cannot
// be read. Main thread.
class LocalSaveWorker : public ISaveIoWorker {
public:
    static constexpr const char* FileName = "save.dat";

    // Over "save.dat" in the application's persistent data folder.
    LocalSaveWorker();
    explicit LocalSaveWorker(std::filesystem::path filename) : filename_(std::move(filename)) {}

    Eng::Task<std::optional<std::string>> Read(std::optional<std::string> key) override;
    // Logs a failure (the error itself) at error level and answers false.
    Eng::Task<bool> Write(std::string data, std::optional<std::string> key) override;

    const std::filesystem::path& filename() const { return filename_; }

private:
    std::filesystem::path filename_;
};

}  // namespace Vorn::Saves
