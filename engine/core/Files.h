// Durable file writes and reads with a backup copy.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Eng {

// Says why `bytes` cannot be read as what the file should hold, or nullopt when they can.
// Runs under the process-wide write lock: it must not write files itself.
using ContentCheck = std::function<std::optional<std::string>(std::string_view bytes)>;

struct SafeWriteOptions {
    // Keep the previous content as "<file>.bak". The old file is hard-linked there before the
    // commit, so "<file>" exists at every instant and ".bak" holds the previous version.
    bool keepBackup = false;
    // With keepBackup: when this refuses the current file while it accepts the current
    // ".bak", the ".bak" stays as it is, so a damaged file never replaces the last sound copy.
    ContentCheck check = nullptr;
};

class Files {
public:
    // Writes `bytes` to "<file>.tmp", flushes it to disk, then renames it over `file` (an
    // atomic replace on POSIX). Creates the folder (see CreateFolders). The temporary file is
    // made anew, readable by the owner only, and never through a symbolic link. Throws
    // std::runtime_error naming the file and the system's reason on failure (also when the
    // asked-for backup cannot be made); the old content and the old backup then stay in place
    // and no temporary file is left.
    // Thread-safe: writes are serialised process-wide.
    static void SafeWrite(const std::filesystem::path& file, std::string_view bytes,
                          SafeWriteOptions options = {});
    // The whole file, or nullopt when it is missing or unreadable.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file);

    struct ReadResult {
        std::string bytes;
        bool fromBackup = false;
        // Why the file itself was passed over for its ".bak": empty when it was missing or
        // could not be read at all.
        std::string problem;
    };
    // The file; or its ".bak" when the file is missing or cannot be read, or when `check`
    // refuses the file and accepts the ".bak". When both are refused, the file (the caller
    // then reports the file's own fault). nullopt when neither exists.
    static std::optional<ReadResult> ReadWithBackup(const std::filesystem::path& file,
                                                    const ContentCheck& check = {});
    // Creates `folder` and its missing parents, each readable by the owner only (folders
    // that exist keep their rights). Throws std::runtime_error naming the folder and the
    // system's reason, also when a file stands where a folder should be.
    static void CreateFolders(const std::filesystem::path& folder);
    static std::filesystem::path BackupPath(const std::filesystem::path& file);

    // Called with the file after each SafeWrite has committed it, on the writing thread, while
    // writes are still serialised: it must not write files itself and must return quickly. The
    // web build makes the browser's storage durable here. An empty function removes it.
    using CommitObserver = std::function<void(const std::filesystem::path& file)>;
    static void SetCommitObserver(CommitObserver observer);
    static std::filesystem::path TempPath(const std::filesystem::path& file);
};

}  // namespace Eng
