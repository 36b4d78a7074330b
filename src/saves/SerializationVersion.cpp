// Loading and checking the serialization version asset.
#include "src/saves/SerializationVersion.h"

#include <exception>
#include <limits>

#include "engine/core/Resources.h"

namespace Vorn::Saves {

namespace {

// Turns the JSON asset into a pair of versions and checks them for the module's self-check. Load
// reads both members through ReadInt32, and one bad member rejects the whole asset with nullopt,
// just as a failed load does. ReadInt32 leaves `out` untouched when the key is missing and counts
// that as success, so the struct's default survives.
bool ReadInt32(const nlohmann::json& object, const char* key, std::int32_t& out) {
    auto it = object.find(key);
    if (it == object.end()) return true;  // a member left out keeps the asset's default
    if (!it->is_number_integer()) return false;
    const auto value = it->get<std::int64_t>();
    // An unsigned number beyond the int64 range wraps when read as int64: 18446744073709551615
    // becomes -1 and passes both signed tests. The third test therefore looks at the unsigned
    // value.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max() ||
        (it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    out = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

std::optional<SerializationVersion> SerializationVersion::Load() {
    std::optional<nlohmann::json> json;
    try {
        json = Eng::Resources::LoadJson(ResourcePath);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!json || !json->is_object()) return std::nullopt;
    SerializationVersion asset;
    if (!ReadInt32(*json, "currentVersion", asset.currentVersion) ||
        !ReadInt32(*json, "minimumVersion", asset.minimumVersion)) {
        return std::nullopt;
    }
    return asset;
}

std::vector<std::string> SerializationVersion::FindErrors(
    const std::optional<SerializationVersion>& asset) {
    if (!asset) {
        return {"Please, add SerializationVersion asset to Resources/Settings via Create menu "
                "(Vorn/Saves/Serialization Version)"};
    }
    std::vector<std::string> errors;
    // The two checks are independent, so one asset can give both messages: current 0 with minimum
    // 1 fails each of them, while equal versions such as 8 and 8 pass.
    if (asset->currentVersion < asset->minimumVersion) {
        errors.push_back("Current serialization version is less than minimum");
    }
    if (asset->currentVersion <= 0 || asset->minimumVersion <= 0) {
        errors.push_back(
            "Serialization version is less than or equal to 0. Please make sure version is "
            "positive number");
    }
    return errors;
}

}  // namespace Vorn::Saves
