// OpenSSL's EVP interface behind the save cipher.
#include "src/saves/EncryptionHelper.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <stdexcept>

namespace Vorn::Saves {

namespace {

// Turns save bytes into AES-CBC ciphertext and back, and derives keys from key material and a
// salt. Encryptor puts a fresh random vector into the output, then Write appends ciphertext and
// Finish the padded last block; Decryptor takes the vector from the front of its input and
// ReadToEnd decrypts the rest. Each of these objects owns its OpenSSL context but only refers to
// the caller's string or bytes, which must outlive it. Failed OpenSSL calls end in Fail, which
// throws.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

[[noreturn]] void Fail(const std::string& what) {
    // ERR_get_error takes the oldest entry of the thread's error queue; clearing the others keeps
    // them from being reported as the reason for a later failure.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    std::string reason = what;
    if (code != 0) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        reason += std::string(" (") + text + ")";
    }
    throw std::runtime_error(reason);
}

const EVP_CIPHER* Cipher(const CipherKey& key, int keySize) {
    // The sign is tested before the cast, since a negative size would wrap to a huge unsigned one.
    // The key is counted in bytes and keySize in bits, so 32 bytes match only 256.
    if (keySize <= 0 || static_cast<std::size_t>(keySize) != key.size() * 8) {
        throw std::invalid_argument("Cipher key of " + std::to_string(key.size() * 8) +
                                    " bits does not match the key size " + std::to_string(keySize));
    }
    switch (keySize) {
        case 128: return EVP_aes_128_cbc();
        case 192: return EVP_aes_192_cbc();
        case 256: return EVP_aes_256_cbc();
        // Reached by sizes that match their key but are no AES size, such as 8 bytes with 64.
        default: throw std::invalid_argument("Unsupported AES key size " + std::to_string(keySize));
    }
}

void Append(std::string& output, const unsigned char* data, int length) {
    output.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
}

}  // namespace

struct EncryptionHelper::Encrypting::State {
    Context context;
    std::string* output;
    bool finished = false;
};

struct EncryptionHelper::Decrypting::State {
    Context context;
    // What is still to be decrypted. ReadToEnd empties it on success, so a second call throws
    // instead of feeding a finished context.
    std::string_view ciphertext;
};

EncryptionHelper::Encrypting::Encrypting(std::unique_ptr<State> state) : state_(std::move(state)) {}
EncryptionHelper::Encrypting::~Encrypting() = default;
EncryptionHelper::Encrypting::Encrypting(Encrypting&&) noexcept = default;

void EncryptionHelper::Encrypting::Write(std::string_view bytes) {
    if (state_->finished) throw std::logic_error("Encryptor already finished");
    while (!bytes.empty()) {
        // OpenSSL takes the length as an int and may write up to a block more than it was given,
        // so the limit leaves room for that block too.
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX - BlockSize));
        // The extra block is for bytes held back by earlier calls: after a Write of 10 bytes,
        // which yields nothing, another 10 yield 16 and leave 4 waiting.
        std::string block(static_cast<std::size_t>(chunk) + BlockSize, '\0');
        int written = 0;
        if (EVP_EncryptUpdate(state_->context.get(), reinterpret_cast<unsigned char*>(block.data()),
                              &written, reinterpret_cast<const unsigned char*>(bytes.data()), chunk) != 1) {
            Fail("Encryption failed");
        }
        Append(*state_->output, reinterpret_cast<const unsigned char*>(block.data()), written);
        bytes.remove_prefix(static_cast<std::size_t>(chunk));
    }
}

void EncryptionHelper::Encrypting::Finish() {
    // Repeated calls add nothing. The destructor does not call Finish, so dropping the object
    // without it leaves the output short of its last block.
    if (state_->finished) return;
    unsigned char last[BlockSize];
    int written = 0;
    // Padding is added even to whole blocks: 32 bytes of plaintext give 48 of ciphertext, and none
    // give 16.
    if (EVP_EncryptFinal_ex(state_->context.get(), last, &written) != 1) Fail("Encryption failed");
    Append(*state_->output, last, written);
    state_->finished = true;
}

EncryptionHelper::Decrypting::Decrypting(std::unique_ptr<State> state) : state_(std::move(state)) {}
EncryptionHelper::Decrypting::~Decrypting() = default;
EncryptionHelper::Decrypting::Decrypting(Decrypting&&) noexcept = default;

std::string EncryptionHelper::Decrypting::ReadToEnd() {
    std::string_view input = state_->ciphertext;
    // Because of the padding, even an empty plaintext has one block of ciphertext, so empty input
    // is an error here.
    if (input.empty() || input.size() % BlockSize != 0) {
        throw std::runtime_error("Ciphertext of " + std::to_string(input.size()) +
                                 " bytes is not whole cipher blocks");
    }
    std::string plain;
    plain.reserve(input.size());
    while (!input.empty()) {
        // Chunks of 1 MiB keep the scratch buffer small and the length within an int; the context
        // carries the chaining from one to the next.
        const int chunk = static_cast<int>(std::min<std::size_t>(input.size(), 1u << 20));
        std::string block(static_cast<std::size_t>(chunk) + BlockSize, '\0');
        int written = 0;
        if (EVP_DecryptUpdate(state_->context.get(), reinterpret_cast<unsigned char*>(block.data()),
                              &written, reinterpret_cast<const unsigned char*>(input.data()), chunk) != 1) {
            Fail("Decryption failed");
        }
        // The last block is held back because it may be padding: 32 bytes in one chunk give 16
        // here, and the final call adds 0 to 15.
        Append(plain, reinterpret_cast<const unsigned char*>(block.data()), written);
        input.remove_prefix(static_cast<std::size_t>(chunk));
    }
    unsigned char last[BlockSize];
    int written = 0;
    // The padding can be checked only at the end; when it is wrong, the exception discards the
    // text gathered so far.
    if (EVP_DecryptFinal_ex(state_->context.get(), last, &written) != 1) {
        Fail("Decryption failed: bad padding or wrong key");
    }
    Append(plain, last, written);
    state_->ciphertext = {};
    return plain;
}

EncryptionHelper::Encrypting EncryptionHelper::Encryptor(const CipherKey& key, std::string& output,
                                                         int keySize) {
    const EVP_CIPHER* cipher = Cipher(key, keySize);
    unsigned char iv[BlockSize];
    if (RAND_bytes(iv, sizeof iv) != 1) Fail("No random bytes for the initialisation vector");
    Context context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), cipher, nullptr, key.data(), iv) != 1) {
        Fail("Could not set up the encryption");
    }
    // Written only once the setup has succeeded, so a failed call leaves the output untouched. It
    // is appended, so bytes already in the string stay in front of the vector.
    Append(output, iv, sizeof iv);
    return Encrypting(std::make_unique<Encrypting::State>(Encrypting::State{std::move(context), &output}));
}

EncryptionHelper::Decrypting EncryptionHelper::Decryptor(const CipherKey& key, std::string_view input,
                                                         int keySize) {
    const EVP_CIPHER* cipher = Cipher(key, keySize);
    // Must come before the setup, which reads 16 bytes through a bare pointer. Exactly 16 bytes
    // pass here and fail in ReadToEnd, as no ciphertext remains.
    if (input.size() < BlockSize) {
        throw std::runtime_error("Only " + std::to_string(input.size()) +
                                 " bytes, too short for the initialisation vector");
    }
    Context context(EVP_CIPHER_CTX_new());
    if (!context || EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(),
                                       reinterpret_cast<const unsigned char*>(input.data())) != 1) {
        Fail("Could not set up the decryption");
    }
    input.remove_prefix(BlockSize);
    return Decrypting(std::make_unique<Decrypting::State>(Decrypting::State{std::move(context), input}));
}

CipherKey EncryptionHelper::GenerateKey(const std::vector<std::uint8_t>& keyData,
                                        const std::vector<std::uint8_t>& saltData, std::size_t sizeBytes) {
    if (saltData.size() < 8) throw std::invalid_argument("The salt must hold at least 8 bytes");
    // These limits keep the int casts below from overflowing.
    if (sizeBytes == 0 || keyData.size() > INT_MAX || saltData.size() > INT_MAX || sizeBytes > INT_MAX) {
        throw std::invalid_argument("Invalid key derivation sizes");
    }
    // The size is in bytes here but in bits for Encryptor and Decryptor: a 32-byte key goes with a
    // keySize of 256.
    CipherKey key(sizeBytes);
    if (PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(keyData.data()), static_cast<int>(keyData.size()),
                          saltData.data(), static_cast<int>(saltData.size()), Iterations, EVP_sha1(),
                          static_cast<int>(sizeBytes), key.data()) != 1) {
        Fail("Key derivation failed");
    }
    return key;
}

}  // namespace Vorn::Saves
