// Resources loaded by path from assets/Resources: text assets, JSON settings, listings.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Eng {

// Paths are written without their extension ("Configs/levels_order", "Settings/CacheSettings")
// and always with forward slashes. A path that would leave the root (absolute, containing
// "..", a back-slash, or empty segments) is treated as not found: resource ids can come from
// remote configuration. Process-wide; the Engine sets the root when it starts.
class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();

    // The text of the first file found for `path` with one of the extensions .json, .txt,
    // .bytes, .png, .ttf, .otf, .wav, .ogg, or none.
    static std::optional<std::string> LoadText(const std::string& path);
    // LoadText parsed as JSON; nullopt when missing. Throws nlohmann::json::parse_error when
    // the file is not valid JSON or nests deeper than kMaxJsonDepth (JsonText.h).
    static std::optional<nlohmann::json> LoadJson(const std::string& path);
    static bool Exists(const std::string& path);
    // Resource paths (without extension) of the files directly inside `folder`, sorted.
    static std::vector<std::string> List(const std::string& folder);
    // The file behind a path, or nullopt; for binary assets (fonts, sprites, sounds).
    static std::optional<std::filesystem::path> Locate(const std::string& path);

    static bool IsSafePath(const std::string& path);
    // Whether an id from configuration (an area id, a level id) can name one resource inside a
    // folder: not empty, no slash or back-slash, no "..", no drive or absolute form.
    static bool IsSafeName(const std::string& name);
};

}  // namespace Eng
