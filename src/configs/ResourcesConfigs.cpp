// The built-in source: configuration texts shipped under the resource folder "Configs/".
#include "src/configs/ResourcesConfigs.h"

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "src/configs/ConfigErrors.h"

namespace Vorn::Configs {

// Loads the text files of the resource folder into one in-memory map and answers key and value
// requests from that map alone, so FetchAsync has to succeed before GetKeys or GetValue can find
// anything. Both ignore the namespace they are given. The map holds the raw file text; newline
// markers are turned into CR LF each time GetValue wraps a value.
std::string ReplaceNewlineMarkers(const std::string& text) {
    static const std::string marker = "<NEWLINE>";
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(marker, start);
        if (at == std::string::npos) break;
        out.append(text, start, at - start);
        out += "\r\n";
        // The search resumes behind the marker, so inserted text is not scanned again:
        // "a<NEWLINE>b" becomes a, CR LF, b.
        start = at + marker.size();
    }
    out.append(text, start, std::string::npos);
    return out;
}

std::unique_ptr<IConfigServiceWrapper> ResourcesConfigs::CreateWrapper() {
    return std::make_unique<ResourcesConfigWrapper>();
}

namespace {
// The extensions a text resource may have.
bool IsTextResource(const std::filesystem::path& file) {
    // The comparison is case-sensitive: "a.json" is taken and "a.JSON" is skipped.
    const std::string ext = file.extension().string();
    return ext == ".json" || ext == ".txt" || ext == ".bytes" || ext.empty();
}
}  // namespace

Eng::Task<> ResourcesConfigWrapper::FetchAsync() {
    const std::filesystem::path folder = Eng::Resources::root() / Folder;
    std::map<std::string, std::string> values;
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || !IsTextResource(it->path())) continue;
            // The sub-folder is not part of the key, so "x/Shop.json" and "y/Shop.txt" both give
            // "Shop" and the second one fails the fetch.
            const std::string name = it->path().stem().string();
            std::optional<std::string> text = Eng::Files::ReadAll(it->path());
            if (!text) throw std::runtime_error("Configuration resource " + it->path().string() + " cannot be read");
            if (!values.emplace(name, std::move(*text)).second) {
                throw ArgumentError("An item with the same key has already been added. Key: " + name);
            }
        }
    }
    // A failed step of the iterator also ends the loop, so the error code is checked here to keep
    // a partial listing from being stored.
    if (ec) throw std::runtime_error("Configuration resources cannot be listed: " + ec.message());
    // Replaced only after everything was read, so a fetch that throws leaves the earlier values in
    // place.
    values_ = std::move(values);
    co_return;
}

std::vector<std::string> ResourcesConfigWrapper::GetKeys(const std::string&) {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // The map is ordered, so the keys come out sorted by name.
    for (const auto& [key, text] : values_) keys.push_back(key);
    return keys;
}

std::unique_ptr<IConfigValueWrapper> ResourcesConfigWrapper::GetValue(const std::string& key, const std::string&) {
    auto it = values_.find(key);
    if (it == values_.end()) throw KeyNotFoundError("The given key '" + key + "' was not present in the dictionary.");
    return std::make_unique<SimpleValueWrapper>(ReplaceNewlineMarkers(it->second));
}

void ResourcesConfigWrapper::LogExceptionDetails(const std::exception& exception) {
    Eng::Log::Exception(exception);
}

}  // namespace Vorn::Configs
