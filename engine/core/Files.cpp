// Durable writes: temporary file, fsync, optional hard-linked backup, atomic rename.
#include "engine/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

namespace Eng {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file) {
    throw std::runtime_error(what + " " + file.string() + ": " + std::strerror(errno));
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Creates `path` anew (a stale file of that name is removed first) and writes `bytes` to it,
// flushed to disk. O_EXCL with O_CREAT never follows a symbolic link, so a link planted
// under the name cannot redirect the write. `fail(what, subject, errno)` does not return.
template <class FailFn>
void WriteNewFile(const std::filesystem::path& path, std::string_view bytes, FailFn&& fail) {
    ::unlink(path.c_str());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0) fail("Cannot open", path, errno);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            fail("Cannot write", path, saved);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        fail("Cannot flush", path, saved);
    }
    if (::close(fd) != 0) fail("Cannot close", path, errno);
}

// True when `check` refuses the current file and accepts the current backup.
bool KeepsCurrentBackup(const std::filesystem::path& file, const std::filesystem::path& bak,
                        const ContentCheck& check) {
    if (!check) return false;
    const auto backup = Files::ReadAll(bak);
    if (!backup) return false;
    const auto current = Files::ReadAll(file);
    if (current && !check(*current)) return false;
    return !check(*backup);
}

// One writer at a time: two threads saving the same file would share its temporary file.
std::mutex gWriting;
Files::CommitObserver gCommitObserver;

}  // namespace

void Files::SetCommitObserver(CommitObserver observer) {
    std::lock_guard lock(gWriting);
    gCommitObserver = std::move(observer);
}

std::filesystem::path Files::BackupPath(const std::filesystem::path& file) {
    return file.string() + ".bak";
}

std::filesystem::path Files::TempPath(const std::filesystem::path& file) {
    return file.string() + ".tmp";
}

void Files::CreateFolders(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return;
    const auto parent = folder.parent_path();
    if (!parent.empty() && parent != folder) CreateFolders(parent);
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) Fail("Cannot create folder", folder);
    if (!std::filesystem::is_directory(folder, ec)) {
        errno = ENOTDIR;
        Fail("Cannot create folder", folder);
    }
}

void Files::SafeWrite(const std::filesystem::path& file, std::string_view bytes,
                      SafeWriteOptions options) {
    std::lock_guard lock(gWriting);

    const auto folder = file.parent_path();
    CreateFolders(folder);
    const auto tmp = TempPath(file);
    // Every failure below removes the temporary file and leaves `file` as it was.
    auto failWith = [&tmp](const std::string& what, const std::filesystem::path& subject,
                           int error) {
        ::unlink(tmp.c_str());
        errno = error;
        Fail(what, subject);
    };
    WriteNewFile(tmp, bytes, failWith);

    if (options.keepBackup && std::filesystem::exists(file)) {
        const auto bak = BackupPath(file);
        if (KeepsCurrentBackup(file, bak, options.check)) {
            // The file is damaged and the backup is sound: the backup stays.
        } else {
            // A hard link, not a rename: the file stays in place at every instant. It is made
            // under a side name and renamed over ".bak", so the previous backup stays until
            // the new one is complete.
            const std::filesystem::path bakTmp = bak.string() + ".tmp";
            ::unlink(bakTmp.c_str());
            if (::link(file.c_str(), bakTmp.c_str()) != 0) {
                // Some file systems refuse hard links; a copy keeps the guarantee.
                auto failCopy = [&](const std::string&, const std::filesystem::path&, int error) {
                    ::unlink(bakTmp.c_str());
                    failWith("Cannot back up", file, error);
                };
                const auto current = ReadAll(file);
                if (!current) failCopy("", file, errno != 0 ? errno : EIO);
                WriteNewFile(bakTmp, current.value_or(std::string()), failCopy);
            }
            if (::rename(bakTmp.c_str(), bak.c_str()) != 0) {
                const int saved = errno;
                ::unlink(bakTmp.c_str());
                failWith("Cannot back up", file, saved);
            }
            // When ".bak" already was this very file, rename leaves the side name in place.
            ::unlink(bakTmp.c_str());
        }
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) failWith("Cannot replace", file, errno);
    SyncFolder(folder);
    if (gCommitObserver) gCommitObserver(file);
}

std::optional<std::string> Files::ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

std::optional<Files::ReadResult> Files::ReadWithBackup(const std::filesystem::path& file,
                                                       const ContentCheck& check) {
    auto bytes = ReadAll(file);
    if (!bytes) {
        if (auto backup = ReadAll(BackupPath(file))) return ReadResult{std::move(*backup), true, {}};
        return std::nullopt;
    }
    // Without a backup there is nothing to choose: the file's reader reports its faults.
    if (!check) return ReadResult{std::move(*bytes), false, {}};
    auto backup = ReadAll(BackupPath(file));
    if (!backup) return ReadResult{std::move(*bytes), false, {}};
    std::optional<std::string> problem = check(*bytes);
    if (problem && !check(*backup)) return ReadResult{std::move(*backup), true, std::move(*problem)};
    return ReadResult{std::move(*bytes), false, {}};
}

}  // namespace Eng
