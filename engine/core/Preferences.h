// Stored preferences: int, float and text values by key, kept in the persistent data folder.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Eng {

// Kept as JSON in "<data folder>/prefs.json" and written safely (temporary file, flush,
// rename, the previous file kept as ".bak") at Save(), at the end of any frame after a
// change, and at shutdown. A damaged file (not JSON, nested too deeply, a value of the wrong
// kind or out of its type's range) is logged and replaced by the backup copy when that is
// sound, else by an empty store; a damaged file never replaces a sound backup. A write that
// fails is logged once per reason, and retried at the next Save(). Main thread only.
class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file);
    ~PreferenceStore();

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes now if anything changed since the last write.
    void Save();
    bool dirty() const { return dirty_; }
    // Why `bytes` are not a readable store, or nullopt when they are.
    static std::optional<std::string> FindProblem(std::string_view bytes);
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    std::string lastWriteError_;
};

// The running engine's store.
class Preferences {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace Eng
