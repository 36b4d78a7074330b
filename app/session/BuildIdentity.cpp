// The running build's identity.
#include "app/session/BuildIdentity.h"

#include <array>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>

namespace Mobrush::Session {

namespace {

// Names the running program by a version, a flavour fixed at compile time and the SHA-256 of the
// executable's own bytes. RunningBuild fills the identity on its first call and keeps it.
// HashOfFile feeds the file to a Sha256 block by block, and Sha256Hex does the same for bytes in
// memory. A Sha256 serves one digest: Add as often as needed, then Hex once, as Hex finalises the
// context.
class Sha256 {
public:
    Sha256() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("cannot start a SHA-256 digest");
    }
    void Add(const void* data, std::size_t size) {
        if (EVP_DigestUpdate(context_.get(), data, size) != 1) throw std::runtime_error("cannot digest");
    }
    std::string Hex() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(context_.get(), digest.data(), &size) != 1) throw std::runtime_error("cannot digest");
        static const char* hex = "0123456789abcdef";
        std::string text;
        for (unsigned int i = 0; i < size; ++i) {
            text += hex[digest[i] >> 4];
            text += hex[digest[i] & 15];
        }
        return text;
    }

private:
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context_;
};

std::string HashOfFile(const char* path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) throw std::runtime_error(std::string("cannot read the running executable ") + path);
    Sha256 digest;
    std::array<unsigned char, 1 << 16> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), file.get())) > 0) digest.Add(buffer.data(), read);
    // fread returns 0 at the end and on an error alike; without this check the hash of a half-read
    // file would pass as the build's id.
    if (std::ferror(file.get())) throw std::runtime_error(std::string("cannot read the running executable ") + path);
    return digest.Hex();
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    Sha256 digest;
    digest.Add(bytes.data(), bytes.size());
    return digest.Hex();
}

const BuildIdentity& RunningBuild() {
    // If HashOfFile throws, the static stays uninitialised and the next call tries again.
    static const BuildIdentity identity{MOBRUSH_VERSION,
#ifdef MOBRUSH_DEBUG_FLAVOUR
                                        "Debug",
#else
                                        "Release",
#endif
                                        HashOfFile("/proc/self/exe")};
    return identity;
}

}  // namespace Mobrush::Session
