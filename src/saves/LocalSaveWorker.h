// Reads and writes "save.dat" in the persistent data folder.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/Files.h"
#include "src/saves/SaveIo.h"

namespace Eng {
class Injector;
}

namespace Vorn::Saves {

class SavePipeline;

// Both operations complete at once. The key is not used.
// Writing is durable: the bytes go to "save.dat.tmp", are flushed to disk, the old file is
// hard-linked to "save.dat.bak", then the temporary file is renamed over "save.dat"; so a
// crash at any point leaves a whole save in "save.dat" and ".bak" holds the previous one.
// Reading falls back to "save.dat.bak" (with a warning) when "save.dat" is missing, cannot be
// read, or holds no save the read path can use while the backup does; and a write never
// makes such an unusable "save.dat" the backup in place of a usable one. Main thread.
class LocalSaveWorker : public ISaveIoWorker {
public:
    static constexpr const char* FileName = "save.dat";

    // Over "save.dat" in the application's persistent data folder, judging its content with
    // the container's SavePipeline.
    explicit LocalSaveWorker(Eng::Injector& injector);
    // Over "save.dat" in the persistent data folder, taking any bytes as usable.
    LocalSaveWorker();
    // Without `check`, any bytes count as usable.
    explicit LocalSaveWorker(std::filesystem::path filename, Eng::ContentCheck check = nullptr)
        : filename_(std::move(filename)), check_(std::move(check)) {}

    Eng::Task<std::optional<std::string>> Read(std::optional<std::string> key) override;
    // Logs a failure (the error itself) at error level and answers false.
    Eng::Task<bool> Write(std::string data, std::optional<std::string> key) override;

    const std::filesystem::path& filename() const { return filename_; }

    // The check that tells the read path's saves from unusable bytes.
    static Eng::ContentCheck CheckWith(std::shared_ptr<const SavePipeline> pipeline);

private:
    std::filesystem::path filename_;
    Eng::ContentCheck check_;
};

}  // namespace Vorn::Saves
