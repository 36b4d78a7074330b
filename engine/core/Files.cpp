// Durable writes: temporary file, fsync, optional hard-linked backup, atomic rename.
#include "engine/core/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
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

}  // namespace

std::filesystem::path Files::BackupPath(const std::filesystem::path& file) {
    return file.string() + ".bak";
}

std::filesystem::path Files::TempPath(const std::filesystem::path& file) {
    return file.string() + ".tmp";
}

void Files::SafeWrite(const std::filesystem::path& file, std::string_view bytes,
                      SafeWriteOptions options) {
    const auto folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) throw std::runtime_error("Cannot create folder " + folder.string() + ": " + ec.message());
    }
    const auto tmp = TempPath(file);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) Fail("Cannot open", tmp);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = saved;
            Fail("Cannot write", tmp);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = saved;
        Fail("Cannot flush", tmp);
    }
    ::close(fd);

    if (options.keepBackup && std::filesystem::exists(file)) {
        // A hard link, not a rename: the file stays in place at every instant.
        const auto bak = BackupPath(file);
        ::unlink(bak.c_str());
        if (::link(file.c_str(), bak.c_str()) != 0) {
            // Some file systems refuse hard links; a copy keeps the guarantee.
            std::error_code ec;
            std::filesystem::copy_file(file, bak, std::filesystem::copy_options::overwrite_existing, ec);
        }
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) Fail("Cannot replace", file);
    SyncFolder(folder);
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
