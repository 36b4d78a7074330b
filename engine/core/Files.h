// Durable file writes and reads with a backup copy.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Eng {

struct SafeWriteOptions {
    // Keep the previous content as "<file>.bak". The old file is hard-linked there before the
    // commit, so "<file>" exists at every instant and ".bak" holds the previous version.
    bool keepBackup = false;
};

class Files {
public:
    // Writes `bytes` to "<file>.tmp", flushes it to disk, then renames it over `file` (an
    // atomic replace on POSIX). Creates the folder. Throws std::runtime_error naming the file
    // and the system's reason on failure (also when the asked-for backup cannot be made); the
    // old content and the old backup then stay in place and no temporary file is left.
    // Thread-safe: writes are serialised process-wide.
    static void SafeWrite(const std::filesystem::path& file, std::string_view bytes,
                          SafeWriteOptions options = {});
    // The whole file, or nullopt when it is missing or unreadable.
    static std::optional<std::string> ReadAll(const std::filesystem::path& file);

    struct ReadResult {
        std::string bytes;
        bool fromBackup = false;
    };
    // The file, or its ".bak" when the file is missing or unreadable; nullopt when neither.
    static std::optional<ReadResult> ReadWithBackup(const std::filesystem::path& file);
    static std::filesystem::path BackupPath(const std::filesystem::path& file);

    // Called with the file after each SafeWrite has committed it, on the writing thread, while
    // writes are still serialised: it must not write files itself and must return quickly. The
    // web build makes the browser's storage durable here. An empty function removes it.
    using CommitObserver = std::function<void(const std::filesystem::path& file)>;
    static void SetCommitObserver(CommitObserver observer);
    static std::filesystem::path TempPath(const std::filesystem::path& file);
};

}  // namespace Eng
