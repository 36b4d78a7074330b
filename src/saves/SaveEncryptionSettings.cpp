// Reads the save key material from its settings asset.
#include "src/saves/SaveEncryptionSettings.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"

namespace Vorn::Saves {

namespace {

// Turns the settings JSON into key bytes, from the asset or from given text. Both entry points end
// in FromObject, which decodes the hex and checks the sizes. Problems found on the way are
// reported through Fail, which never returns, so the code after a check can rely on it.
[[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error(std::string("Save encryption settings (Resources/") +
                             SaveEncryptionSettings::ResourcePath + "): " + reason);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::uint8_t> ReadHex(const nlohmann::json& json, const char* member) {
    auto it = json.find(member);
    if (it == json.end() || !it->is_string()) Fail(std::string("\"") + member + "\" must be hex text");
    const auto& text = it->get_ref<const std::string&>();
    // Also keeps text[i + 1] below within the text.
    if (text.size() % 2 != 0) Fail(std::string("\"") + member + "\" has an odd number of hex digits");
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) Fail(std::string("\"") + member + "\" must be hex text");
        // Two digits make a byte, high one first: "7f" is 7 * 16 + 15 = 127.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

SaveEncryptionSettings FromObject(const nlohmann::json& json) {
    if (!json.is_object()) Fail("not an object");
    SaveEncryptionSettings settings{ReadHex(json, "salt"), ReadHex(json, "keyData")};
    // Counts decoded bytes, so the salt text needs at least 16 hex digits.
    if (settings.salt.size() < SaveEncryptionSettings::MinimumSaltSize) Fail("\"salt\" must hold at least 8 bytes");
    if (settings.keyData.empty()) Fail("\"keyData\" is empty");
    return settings;
}

}  // namespace

SaveEncryptionSettings SaveEncryptionSettings::FromJson(const std::string& jsonText) {
    nlohmann::json json;
    try {
        json = Eng::ParseJsonText(jsonText);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    // Kept outside the try: a Fail raised in there would be caught and given the prefix twice.
    return FromObject(json);
}

SaveEncryptionSettings SaveEncryptionSettings::Load() {
    std::optional<nlohmann::json> json;
    try {
        json = Eng::Resources::LoadJson(ResourcePath);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    // An empty result means there was no asset, which is reported apart from a load that threw.
    if (!json) Fail("missing");
    return FromObject(*json);
}

}  // namespace Vorn::Saves
