// Turns the save document into enciphered BSON bytes and back.
#pragma once

#include <optional>
#include <string>

#include "src/saves/EncryptionHelper.h"
#include "src/saves/SaveDocument.h"
#include "src/saves/SaveEncryptionSettings.h"

namespace Vorn::Saves {

class ISavePacker {
public:
    virtual ~ISavePacker() = default;
    // The document of `raw`, or nullopt for no bytes. Throws when the bytes are neither a
    // packed save nor UTF-16 JSON text.
    virtual std::optional<SaveDocument> Unpack(const std::optional<std::string>& raw) const = 0;
    // Initialisation vector, then the ciphertext of the document's BSON encoding.
    virtual std::string Pack(const SaveDocument& json) const = 0;
};

// The key is derived once, when the packer is made; Pack and Unpack only read it, so one
// packer serves the main thread and the worker pool at once.
class SavePacker : public ISavePacker {
public:
    static constexpr int encKeySize = 128;

    // Reads the key material from the settings asset. NOTE: when the asset cannot be used, the
    // packer is still made (so the start-up goes on) and every Pack and Unpack throws the
    // asset's error; the module check reports the asset too.
    SavePacker();
    explicit SavePacker(const SaveEncryptionSettings& settings);

    std::optional<SaveDocument> Unpack(const std::optional<std::string>& raw) const override;
    std::string Pack(const SaveDocument& json) const override;
    // The first half of Unpack: the document of packed bytes, without the text fallback.
    // Throws the reason when `raw` cannot be decrypted or holds no BSON document.
    SaveDocument Decrypt(const std::string& raw) const;

private:
    const CipherKey& Key() const;

    CipherKey key_;
    std::string keyError_;
};

}  // namespace Vorn::Saves
