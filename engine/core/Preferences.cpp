// The stored preferences file and the facade over the running engine's store.
#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace Eng {

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

PreferenceStore::~PreferenceStore() {
    try {
        Save();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

namespace {

using StoredValues = std::map<std::string, std::variant<int, float, std::string>>;

StoredValues Parse(const std::string& bytes) {
    StoredValues values;
    const auto doc = nlohmann::json::parse(bytes);
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    for (const auto& [key, entry] : doc.items()) {
        const std::string type = entry.at("type").get<std::string>();
        if (type == "int")
            values[key] = entry.at("value").get<int>();
        else if (type == "float")
            values[key] = entry.at("value").get<float>();
        else
            values[key] = entry.at("value").get<std::string>();
    }
    return values;
}

}  // namespace

void PreferenceStore::Load() {
    auto read = Files::ReadWithBackup(file_);
    if (!read) return;
    try {
        values_ = Parse(read->bytes);
        if (read->fromBackup) Log::Warning("Stored preferences read from their backup copy");
        return;
    } catch (const std::exception& e) {
        Log::Error("The stored preferences in " + file_.string() +
                   " are damaged and were reset: " + e.what());
    }
    values_.clear();
    dirty_ = true;  // the next write replaces the damaged file
    // The previous version, when it is sound, is better than nothing; the next write keeps
    // it as the backup instead of the damaged file.
    if (read->fromBackup) return;
    if (auto backup = Files::ReadAll(Files::BackupPath(file_))) {
        try {
            values_ = Parse(*backup);
        } catch (const std::exception&) {
            return;  // damaged too: start empty
        }
        Log::Warning("Stored preferences read from their backup copy");
        try {
            Files::SafeWrite(file_, *backup);
        } catch (const std::exception& e) {
            Log::Exception(e);  // the next Save tries again
        }
    }
}

void PreferenceStore::Save() {
    if (!dirty_) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (std::holds_alternative<int>(value))
            doc[key] = {{"type", "int"}, {"value", std::get<int>(value)}};
        else if (std::holds_alternative<float>(value))
            doc[key] = {{"type", "float"}, {"value", std::get<float>(value)}};
        else
            doc[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    try {
        Files::SafeWrite(file_, doc.dump(2), {.keepBackup = true});
        dirty_ = false;
    } catch (const std::exception& e) {
        Log::Error(std::string("Cannot write the stored preferences: ") + e.what());
    }
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    if (auto* f = std::get_if<float>(&it->second)) return static_cast<int>(*f);
    return defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    if (auto* v = std::get_if<int>(&it->second)) return static_cast<float>(*v);
    return defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    dirty_ = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

namespace {
PreferenceStore& Store() { return Engine::Current().preferences(); }
}  // namespace

int Preferences::GetInt(const std::string& key, int d) { return Store().GetInt(key, d); }
float Preferences::GetFloat(const std::string& key, float d) { return Store().GetFloat(key, d); }
std::string Preferences::GetString(const std::string& key, const std::string& d) {
    return Store().GetString(key, d);
}
void Preferences::SetInt(const std::string& key, int v) { Store().SetInt(key, v); }
void Preferences::SetFloat(const std::string& key, float v) { Store().SetFloat(key, v); }
void Preferences::SetString(const std::string& key, const std::string& v) {
    Store().SetString(key, v);
}
bool Preferences::HasKey(const std::string& key) { return Store().HasKey(key); }
void Preferences::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }
void Preferences::Save() { Store().Save(); }

}  // namespace Eng
