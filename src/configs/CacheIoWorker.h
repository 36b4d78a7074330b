// Reads and writes the configuration cache file, "cache.dat" in the persistent data folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/async/Task.h"

namespace Vorn::Configs {

class CacheIoWorker {
public:
    static constexpr const char* FileName = "cache.dat";

    // The persistent data folder's "cache.dat".
    CacheIoWorker();
    explicit CacheIoWorker(std::filesystem::path filename) : filename_(std::move(filename)) {}

    const std::filesystem::path& Filename() const { return filename_; }

    // The file's bytes, or none when there is no file; an already completed task. A missing
    // file whose ".bak" survived an interrupted write is read from the ".bak" (with a warning),
    // and so is a file that is no readable cache while its ".bak" is one: the player keeps the
    // variants the cache held.
    Eng::Task<std::optional<std::string>> Read();
    // Writes through a temporary file flushed to disk and renamed over the file, the previous
    // content kept as ".bak" (unless the file is no readable cache and the ".bak" is), so a
    // cache file exists at every instant. False on failure (logged); the previous file then stays.
    bool Write(const std::string& data);

private:
    std::filesystem::path filename_;
};

}  // namespace Vorn::Configs
