// Packing: BSON, then AES-128-CBC with a fresh vector; unpacking with the text fallback.
#include "src/saves/SavePacker.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "src/saves/BsonCodec.h"
#include "src/saves/SaveModelConverter.h"

namespace Vorn::Saves {

// Encodes a save document as BSON and enciphers it, and undoes both steps when unpacking, with
// UTF-16 JSON text as the fallback. Both directions fetch the key through Key(), which throws the
// error text kept by the default constructor if deriving the key failed there.
SavePacker::SavePacker() {
    try {
        SaveEncryptionSettings settings = SaveEncryptionSettings::Load();
        // The key length is passed in bytes: 128 / 8 = 16.
        key_ = EncryptionHelper::GenerateKey(settings.keyData, settings.salt, encKeySize / 8);
    } catch (const std::exception& error) {
        keyError_ = error.what();
    }
}

// Here a failed key derivation leaves the constructor as an exception instead of being kept for
// later.
SavePacker::SavePacker(const SaveEncryptionSettings& settings)
    : key_(EncryptionHelper::GenerateKey(settings.keyData, settings.salt, encKeySize / 8)) {}

const CipherKey& SavePacker::Key() const {
    if (!keyError_.empty()) throw std::runtime_error(keyError_);
    return key_;
}

std::string SavePacker::Pack(const SaveDocument& json) const {
    const CipherKey& key = Key();
    const std::string bson = BsonCodec::Encode(json);
    std::string packed;
    // The two extra blocks leave room for the initialisation vector and the padding of the last
    // block.
    packed.reserve(EncryptionHelper::BlockSize * 2 + bson.size());
    auto encryptor = EncryptionHelper::Encryptor(key, packed, encKeySize);
    encryptor.Write(bson);
    // The ciphertext is complete only after this call, so it must come before the return.
    encryptor.Finish();
    return packed;
}

SaveDocument SavePacker::Decrypt(const std::string& raw) const {
    auto decryptor = EncryptionHelper::Decryptor(Key(), raw, encKeySize);
    return BsonCodec::Decode(decryptor.ReadToEnd(), SaveModelConverter::HeaderKey);
}

std::optional<SaveDocument> SavePacker::Unpack(const std::optional<std::string>& raw) const {
    if (!raw) return std::nullopt;
    Key();  // a missing key is the settings' fault, not the file's
    try {
        return Decrypt(*raw);
    } catch (const DuplicateMemberError&) {
        throw;  // a readable save with a broken document, not a text file
    } catch (const std::exception&) {
        Eng::Log::Warning("Can not decrypt save. May be, raw data is a text string");
    }
    // An error from here leaves Unpack, so the caller gets the text parser's reason, while the
    // decryption failure shows only as the warning.
    return ParseSaveText(Eng::Utf16LeToUtf8(*raw), SaveModelConverter::HeaderKey);
}

}  // namespace Vorn::Saves
