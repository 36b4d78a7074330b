// AES in CBC mode with PKCS#7 padding, and PBKDF2 key derivation, through OpenSSL.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Vorn::Saves {

using CipherKey = std::vector<std::uint8_t>;

// Stateless. Every object made here is used by one thread at a time; separate objects may
// work on separate threads at once.
class EncryptionHelper {
public:
    static constexpr std::size_t BlockSize = 16;

    // Encrypts into `output`, which receives the initialisation vector at once, then the
    // ciphertext as it is produced; Finish() writes the padded last block.
    class Encrypting {
    public:
        ~Encrypting();
        Encrypting(Encrypting&&) noexcept;
        Encrypting& operator=(Encrypting&&) = delete;
        void Write(std::string_view bytes);
        void Finish();

    private:
        friend class EncryptionHelper;
        struct State;
        explicit Encrypting(std::unique_ptr<State> state);
        std::unique_ptr<State> state_;
    };

    // Decrypts what follows the initialisation vector at the start of `input`.
    class Decrypting {
    public:
        ~Decrypting();
        Decrypting(Decrypting&&) noexcept;
        Decrypting& operator=(Decrypting&&) = delete;
        // The whole plaintext. Throws std::runtime_error when the ciphertext is not whole
        // blocks or the padding is wrong (a wrong key usually ends here).
        std::string ReadToEnd();

    private:
        friend class EncryptionHelper;
        struct State;
        explicit Decrypting(std::unique_ptr<State> state);
        std::unique_ptr<State> state_;
    };

    // `keySize` in bits (128, 192 or 256) must match the key's length. A new random vector
    // per call.
    static Encrypting Encryptor(const CipherKey& key, std::string& output, int keySize);
    // Reads BlockSize bytes of `input` as the vector; `input` must outlive the result.
    static Decrypting Decryptor(const CipherKey& key, std::string_view input, int keySize);
    // PBKDF2 (RFC 2898) with HMAC-SHA1, 1000 iterations: `sizeBytes` bytes of key from the
    // key material and the salt (at least 8 bytes).
    static CipherKey GenerateKey(const std::vector<std::uint8_t>& keyData,
                                 const std::vector<std::uint8_t>& saltData, std::size_t sizeBytes);

    static constexpr int Iterations = 1000;
};

}  // namespace Vorn::Saves
