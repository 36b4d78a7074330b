// The build's save key material: the salt and the key data the save key is derived from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Vorn::Saves {

// Loaded from "Settings/SaveEncryptionSettings": {"salt": "<hex>", "keyData": "<hex>"}.
// Every build that must read another build's saves ships the same two values; a build that
// wants its own saves replaces them.
struct SaveEncryptionSettings {
    static constexpr const char* ResourcePath = "Settings/SaveEncryptionSettings";
    static constexpr std::size_t MinimumSaltSize = 8;

    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> keyData;

    // Throws std::runtime_error naming the asset and the problem when it is missing, or when
    // a member is not hex text or too short (salt below 8 bytes, no key data).
    static SaveEncryptionSettings Load();
    static SaveEncryptionSettings FromJson(const std::string& jsonText);
};

}  // namespace Vorn::Saves
