// The save cipher on the web: the browser's WebCrypto (AES-CBC with PKCS#7 padding, PBKDF2
// with HMAC-SHA1) gives the same bytes as OpenSSL on the desktop.
#include "src/saves/EncryptionHelper.h"

#include <sys/random.h>

#include <stdexcept>

#include "engine/browser/BrowserServices.h"

namespace Vorn::Saves {

namespace {

// Encrypts and decrypts save bytes and derives keys through calls to the browser's crypto
// services. Encryptor first appends a random initialisation vector to the output, Write gathers
// plaintext, and only Finish encrypts it and appends the ciphertext. Decryptor splits the same
// layout back into vector and ciphertext, which ReadToEnd decrypts. Failures of the service
// surface as std::runtime_error, while unfit key or salt sizes raise std::invalid_argument before
// the browser is called. Bytes only views its vector, which must outlive that view.
std::string_view Bytes(const std::vector<std::uint8_t>& data) {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

// keySize counts bits and the key holds bytes, so a 32-byte key needs 256. Testing for zero or
// less first keeps a negative size from being cast to a huge unsigned one. A 20-byte key with 160
// passes the match but is refused below, as AES has no such size.
void CheckKey(const CipherKey& key, int keySize) {
    if (keySize <= 0 || static_cast<std::size_t>(keySize) != key.size() * 8) {
        throw std::invalid_argument("Cipher key of " + std::to_string(key.size() * 8) +
                                    " bits does not match the key size " + std::to_string(keySize));
    }
    if (keySize != 128 && keySize != 192 && keySize != 256)
        throw std::invalid_argument("Unsupported AES key size " + std::to_string(keySize));
}

std::string Run(Eng::Browser::Service service, const CipherKey& key, std::string_view iv, std::string_view data,
                const char* failure) {
    try {
        return Eng::Browser::Call(service, "{}", {Bytes(key), iv, data}).bytes;
    } catch (const Eng::Browser::ServiceError& e) {
        throw std::runtime_error(std::string(failure) + " (" + e.what() + ")");
    }
}

}  // namespace

// WebCrypto ciphers a whole message at once: the plaintext is gathered until Finish.
struct EncryptionHelper::Encrypting::State {
    CipherKey key;
    std::string iv;
    std::string plain;
    // Not owned: the caller's string must stay alive and in place until Finish has appended to it.
    std::string* output;
    bool finished = false;
};

struct EncryptionHelper::Decrypting::State {
    CipherKey key;
    // Both views point into the input given to Decryptor, so that buffer must live until ReadToEnd
    // is done.
    std::string_view iv;
    std::string_view ciphertext;
};

EncryptionHelper::Encrypting::Encrypting(std::unique_ptr<State> state) : state_(std::move(state)) {}
EncryptionHelper::Encrypting::~Encrypting() = default;
EncryptionHelper::Encrypting::Encrypting(Encrypting&&) noexcept = default;

void EncryptionHelper::Encrypting::Write(std::string_view bytes) {
    if (state_->finished) throw std::logic_error("Encryptor already finished");
    state_->plain.append(bytes);
}

void EncryptionHelper::Encrypting::Finish() {
    // A repeated call adds nothing to the output. The flag is set only after the encryption
    // succeeded, so when Run throws, the plaintext is kept and no ciphertext was appended.
    if (state_->finished) return;
    *state_->output += Run(Eng::Browser::Service::AesCbcEncrypt, state_->key, state_->iv, state_->plain, "Encryption failed");
    state_->plain.clear();
    state_->finished = true;
}

EncryptionHelper::Decrypting::Decrypting(std::unique_ptr<State> state) : state_(std::move(state)) {}
EncryptionHelper::Decrypting::~Decrypting() = default;
EncryptionHelper::Decrypting::Decrypting(Decrypting&&) noexcept = default;

std::string EncryptionHelper::Decrypting::ReadToEnd() {
    const std::string_view input = state_->ciphertext;
    // Padding adds at least one byte, so even empty plaintext encrypts to one whole block; an
    // empty or uneven length cannot be a complete message.
    if (input.empty() || input.size() % BlockSize != 0) {
        throw std::runtime_error("Ciphertext of " + std::to_string(input.size()) +
                                 " bytes is not whole cipher blocks");
    }
    std::string plain = Run(Eng::Browser::Service::AesCbcDecrypt, state_->key, state_->iv, input,
                            "Decryption failed: bad padding or wrong key");
    // With the view emptied, a second call fails the length test above instead of decrypting
    // again.
    state_->ciphertext = {};
    return plain;
}

EncryptionHelper::Encrypting EncryptionHelper::Encryptor(const CipherKey& key, std::string& output, int keySize) {
    CheckKey(key, keySize);
    std::string iv(BlockSize, '\0');
    // The browser's crypto.getRandomValues, as the runtime gives it.
    if (getentropy(iv.data(), iv.size()) != 0) throw std::runtime_error("No random bytes for the initialisation vector");
    // Decryptor expects the vector in front of the ciphertext. It is appended to whatever the
    // output already holds, and this must happen before the vector is moved into the state.
    output += iv;
    auto state = std::make_unique<Encrypting::State>();
    state->key = key;
    state->iv = std::move(iv);
    state->output = &output;
    return Encrypting(std::move(state));
}

EncryptionHelper::Decrypting EncryptionHelper::Decryptor(const CipherKey& key, std::string_view input, int keySize) {
    CheckKey(key, keySize);
    // An input of exactly BlockSize bytes passes here, but ReadToEnd then rejects its empty
    // ciphertext.
    if (input.size() < BlockSize) {
        throw std::runtime_error("Only " + std::to_string(input.size()) +
                                 " bytes, too short for the initialisation vector");
    }
    return Decrypting(std::make_unique<Decrypting::State>(Decrypting::State{key, input.substr(0, BlockSize), input.substr(BlockSize)}));
}

// sizeBytes counts bytes, unlike the keySize of the ciphers: a key made with 32 here goes with a
// keySize of 256. The same key data, salt and length give the same key again, so a save can be
// read in a later run.
CipherKey EncryptionHelper::GenerateKey(const std::vector<std::uint8_t>& keyData,
                                        const std::vector<std::uint8_t>& saltData, std::size_t sizeBytes) {
    if (saltData.size() < 8) throw std::invalid_argument("The salt must hold at least 8 bytes");
    if (sizeBytes == 0 || sizeBytes > 1024) throw std::invalid_argument("Invalid key derivation sizes");
    const std::string params = "{\"iterations\":" + std::to_string(Iterations) + ",\"bytes\":" + std::to_string(sizeBytes) + "}";
    std::string bits;
    try {
        bits = Eng::Browser::Call(Eng::Browser::Service::Pbkdf2Sha1, params, {Bytes(keyData), Bytes(saltData)}).bytes;
    } catch (const Eng::Browser::ServiceError& e) {
        throw std::runtime_error(std::string("Key derivation failed (") + e.what() + ")");
    }
    return CipherKey(bits.begin(), bits.end());
}

}  // namespace Vorn::Saves
