// Durable writes: temporary file, fsync, optional hard-linked backup, atomic rename.
#include "engine/core/Files.h"

#include <fcntl.h>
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

void Files::SafeWrite(const std::filesystem::path& file, std::string_view bytes,
                      SafeWriteOptions options) {
    std::lock_guard lock(gWriting);

    const auto folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) throw std::runtime_error("Cannot create folder " + folder.string() + ": " + ec.message());
    }
    const auto tmp = TempPath(file);
    // Every failure below removes the temporary file and leaves `file` as it was.
    auto failWith = [&tmp](const std::string& what, const std::filesystem::path& subject,
                           int error) {
        ::unlink(tmp.c_str());
        errno = error;
        Fail(what, subject);
    };
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("Cannot open", tmp);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            failWith("Cannot write", tmp, saved);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        failWith("Cannot flush", tmp, saved);
    }
    if (::close(fd) != 0) failWith("Cannot close", tmp, errno);

    if (options.keepBackup && std::filesystem::exists(file)) {
        // A hard link, not a rename: the file stays in place at every instant. It is made
        // under a side name and renamed over ".bak", so the previous backup stays until the
        // new one is complete.
        const auto bak = BackupPath(file);
        const std::filesystem::path bakTmp = bak.string() + ".tmp";
        ::unlink(bakTmp.c_str());
        if (::link(file.c_str(), bakTmp.c_str()) != 0) {
            // Some file systems refuse hard links; a copy keeps the guarantee.
            std::error_code ec;
            std::filesystem::copy_file(file, bakTmp,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) {
                ::unlink(bakTmp.c_str());
                ::unlink(tmp.c_str());
                throw std::runtime_error("Cannot back up " + file.string() + ": " + ec.message());
            }
        }
        if (::rename(bakTmp.c_str(), bak.c_str()) != 0) {
            const int saved = errno;
            ::unlink(bakTmp.c_str());
            failWith("Cannot back up", file, saved);
        }
        // When ".bak" already was this very file, rename leaves the side name in place.
        ::unlink(bakTmp.c_str());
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

std::optional<Files::ReadResult> Files::ReadWithBackup(const std::filesystem::path& file) {
    if (auto bytes = ReadAll(file)) return ReadResult{std::move(*bytes), false};
    if (auto bytes = ReadAll(BackupPath(file))) return ReadResult{std::move(*bytes), true};
    return std::nullopt;
}

}  // namespace Eng
