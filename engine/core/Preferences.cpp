// The stored preferences file and the facade over the running engine's store.
#include "engine/core/Preferences.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace Eng {

// Holds typed preferences in a map and mirrors them to a JSON file in which each entry is an
// object with a "type" and a "value". The constructor loads the file, the setters change only the
// map and raise dirty_, and Save writes while dirty_ is set; the destructor saves one last time.
// Parse is the single reader: loading uses it, and FindProblem wraps it as the check handed to
// both the backup-aware read and the write, so whatever Save produces must be acceptable to Parse.
// The static functions at the end forward to the running engine's store.
PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

PreferenceStore::~PreferenceStore() {
    try {
        // Save handles write errors itself, but it builds the document before its own try block.
        // An exception leaving a destructor would end the process, so anything thrown there stops
        // here.
        Save();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

namespace {

using StoredValues = std::map<std::string, std::variant<int, float, std::string>>;

// JSON has no text for these; written as text, read back as the float they were.
constexpr const char* kNotANumber = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kMinusInfinity = "-Infinity";

// Accepts only JSON integers: 3 is read, while 3.0 is a floating-point number to the library and
// throws.
int ReadInt(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // The range is tested in the 64-bit type the library holds, before narrowing. 2147483647
        // passes and 2147483648 throws; narrowing 4294967296 first would give 0 and hide the
        // overflow.
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (fits) return static_cast<int>(value.get<std::int64_t>());
    }
    throw std::runtime_error("an int value is " + JsonExcerpt(value));
}

float ReadFloat(const nlohmann::json& value) {
    if (value.is_number()) {
        const double number = value.get<double>();
        // Tested as a double because converting a value beyond float's range is undefined. 1e39 is
        // refused, while 0.1 is accepted and rounded to the nearest float.
        if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
            return static_cast<float>(number);
        }
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == kNotANumber) return std::numeric_limits<float>::quiet_NaN();
        if (text == kInfinity) return std::numeric_limits<float>::infinity();
        if (text == kMinusInfinity) return -std::numeric_limits<float>::infinity();
    }
    throw std::runtime_error("a float value is " + JsonExcerpt(value));
}

// The library writes a non-finite number as null, which ReadFloat refuses, so these values go out
// as the texts ReadFloat knows.
nlohmann::json WriteFloat(float value) {
    if (std::isnan(value)) return kNotANumber;
    if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
    return value;
}

// All or nothing: one bad entry throws, and the caller gets no partly filled map.
StoredValues Parse(std::string_view bytes) {
    StoredValues values;
    const auto doc = ParseJsonText(bytes);
    if (!doc.is_object()) throw std::runtime_error("the top level is not an object");
    for (const auto& [key, entry] : doc.items()) {
        if (!entry.is_object()) throw std::runtime_error("an entry is not an object");
        const std::string type = entry.at("type").get<std::string>();
        const auto& value = entry.at("value");
        // Any type name other than "int" and "float" takes the last branch, where get throws
        // unless the value is a JSON string.
        if (type == "int")
            values[key] = ReadInt(value);
        else if (type == "float")
            values[key] = ReadFloat(value);
        else
            values[key] = value.get<std::string>();
    }
    return values;
}

}  // namespace

// Runs the full parse and drops the result, so the check cannot disagree with what Load accepts.
std::optional<std::string> PreferenceStore::FindProblem(std::string_view bytes) {
    try {
        Parse(bytes);
        return std::nullopt;
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
}

void PreferenceStore::Load() {
    auto read = Files::ReadWithBackup(file_, FindProblem);
    // With nothing read the store stays empty and not dirty, so no file is written until a change
    // is made.
    if (!read) return;
    if (read->fromBackup && !read->problem.empty()) {
        Log::Error("The stored preferences in " + file_.string() + " are damaged: " + read->problem);
    }
    try {
        // Assigned only once the whole text has parsed; a throw leads to the reset below.
        values_ = Parse(read->bytes);
        if (read->fromBackup) {
            Log::Warning("Stored preferences read from their backup copy");
            dirty_ = true;  // the next write puts the sound copy back in place
        }
        return;
    } catch (const std::exception& e) {
        Log::Error("The stored preferences in " + file_.string() +
                   " are damaged and were reset: " + e.what());
    }
    values_.clear();
    dirty_ = true;  // the next write replaces the damaged file
}

void PreferenceStore::Save() {
    if (!dirty_) return;
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // The alternative held picks the type name, which lets Parse restore the same alternative.
        // Each braced list becomes a JSON object because its inner pairs start with a string.
        if (std::holds_alternative<int>(value))
            doc[key] = {{"type", "int"}, {"value", std::get<int>(value)}};
        else if (std::holds_alternative<float>(value))
            doc[key] = {{"type", "float"}, {"value", WriteFloat(std::get<float>(value))}};
        else
            doc[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    try {
        // The replace handler swaps invalid UTF-8 in a key or text for the replacement character.
        // The default handler would throw, and one bad string would keep every preference from
        // being saved.
        Files::SafeWrite(file_, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace),
                         {.keepBackup = true, .check = FindProblem});
        // Lowered only after the write returns, so a failed write leaves the changes pending for
        // the next Save.
        dirty_ = false;
        if (!lastWriteError_.empty()) Log::Info("The stored preferences are written again");
        lastWriteError_.clear();
    } catch (const std::exception& e) {
        // Said once: the store tries again at the end of every frame while it holds changes.
        if (lastWriteError_ != e.what()) {
            Log::Error(std::string("Cannot write the stored preferences: ") + e.what());
        }
        lastWriteError_ = e.what();
    }
}

// A stored float is cut toward zero, so 2.9 gives 2 and -2.9 gives -2. Text is not parsed as a
// number; it gives the default.
int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    // The upper bound is exclusive because int's maximum, 2147483647, has no exact float; the
    // nearest is 2147483648, already one too large. NaN fails both comparisons.
    if (auto* f = std::get_if<float>(&it->second)) {
        // Outside int's range (or NaN) a float has no int value.
        if (*f >= -2147483648.0f && *f < 2147483648.0f) return static_cast<int>(*f);
    }
    return defaultValue;
}

// A stored int is converted, and beyond 2^24 it may be rounded: 16777217 comes back as 16777216.
float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    if (auto* v = std::get_if<int>(&it->second)) return static_cast<float>(*v);
    return defaultValue;
}

// Numbers are not formatted as text; a key holding one gives the default.
std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return defaultValue;
}

// Replaces the value whatever type it had, and marks the store dirty even when the value is the
// same.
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

// Deleting an absent key leaves the store clean, so it causes no write.
void PreferenceStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

namespace {
// Looked up on each call rather than kept, so the calls follow whichever engine is current.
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
