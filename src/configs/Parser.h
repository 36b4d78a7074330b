// The JSON parser of configuration texts.
#pragma once

#include <optional>
#include <string>

#include "src/configs/IConfigParser.h"

namespace Vorn::Configs {

// Strict JSON: one value, no trailing text, no comments, arrays and objects nested at most
// Eng::kMaxJsonDepth deep. The member rules (exact then
// case-insensitive names, unknown members ignored, nulls ignored, enumerations by name or
// number, "$type" for base-typed members) are the codecs' (JsonCodec.h).
// NOTE: a text that is empty or the JSON null fails: the property could only be emptied by
// it, and failing lets the applier fall back to the other source instead.
class Parser : public IConfigParser {
protected:
    void ParseDocument(const std::string& text, const std::string& typeName,
                       const std::function<void(const Json&)>& read) const override;
};

// What LoadSettingsAsset reads and logs through (kept out of this header's includes).
std::optional<std::string> LoadResourceText(const std::string& path);
void LogSettingsError(const std::string& path, const std::exception& error);

// A settings asset read as a record of T: none when the resource at `path` is missing; an asset
// that is not a valid T is logged as "Error while loading settings from path <path>: <why>" and
// counts as missing.
template <JsonReadable T>
std::optional<T> LoadSettingsAsset(const std::string& path) {
    std::optional<std::string> text = LoadResourceText(path);
    if (!text) return std::nullopt;
    try {
        return Parser().ParseJson<T>(*text);
    } catch (const std::exception& error) {
        LogSettingsError(path, error);
        return std::nullopt;
    }
}

}  // namespace Vorn::Configs
