// Resource lookup by path under the resource root.
#include "engine/core/Resources.h"

#include <algorithm>
#include <mutex>

#include "engine/core/Files.h"
#include "engine/core/JsonText.h"

namespace Eng {

namespace {
// Maps extensionless resource paths to files under one process-wide root. Locate refuses unsafe
// paths and then tries the extensions in order; LoadText, LoadJson and Exists all build on it.
// List goes the other way, turning the files of a folder into such paths.
std::filesystem::path& Root() {
    static std::filesystem::path root = MOBRUSH_SOURCE_ASSETS;
    return root;
}
// Text first (configuration, settings), then the binary assets found by path.
constexpr const char* kExtensions[] = {".json", ".txt", ".bytes", ".png", ".ttf", ".otf", ".wav", ".ogg", ""};
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) { Root() = root; }
const std::filesystem::path& Resources::root() { return Root(); }

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
    // Joining a path that has its own drive would discard the root.
    if (path.find(':') != std::string::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string segment =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// Stricter than IsSafePath: ".." is refused anywhere, so "a..b" fails here.
bool Resources::IsSafeName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find("..") == std::string::npos && IsSafePath(name);
}

std::optional<std::filesystem::path> Resources::Locate(const std::string& path) {
    if (!IsSafePath(path)) return std::nullopt;
    // The first match wins: "x.json" hides "x.txt" for the path "x".
    for (const char* ext : kExtensions) {
        // The extension is appended, not substituted, so "a.b" is tried as "a.b.json". The empty
        // last extension lets a full file name match.
        std::filesystem::path candidate = Root() / (path + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    return Files::ReadAll(*file);
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
    auto text = LoadText(path);
    if (!text) return std::nullopt;
    return ParseJsonText(*text);
}

bool Resources::Exists(const std::string& path) { return Locate(path).has_value(); }

std::vector<std::string> Resources::List(const std::string& folder) {
    std::vector<std::string> out;
    if (!folder.empty() && !IsSafePath(folder)) return out;
    // An empty folder name means the root itself, which IsSafePath would refuse.
    const auto dir = folder.empty() ? Root() : Root() / folder;
    std::error_code ec;
    // A missing folder gives an empty list; an error midway ends the walk and keeps what was
    // found.
    for (auto it = std::filesystem::directory_iterator(dir, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string stem = it->path().stem().string();
        out.push_back(folder.empty() ? stem : folder + "/" + stem);
    }
    std::sort(out.begin(), out.end());
    // "x.png" and "x.json" share the path "x". unique drops only neighbours, so the sort must come
    // first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace Eng
