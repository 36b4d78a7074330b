// The parameters of an analytics event: a map from key to value that keeps the order in which
// the keys were first set.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Vorn::Analytics {

// Any other object, carried as its text form.
struct TextForm {
    std::string text;
    bool operator==(const TextForm&) const = default;
};

// Integers, floating-point numbers (float and double; a decimal amount travels as a double),
// text, switches, and anything else by its text form.
using ParameterValue =
    std::variant<std::int32_t, std::int64_t, float, double, std::string, bool, TextForm>;

// The value's text form: integers in decimal, floating-point numbers in their shortest form
// that reads back the same ("0.5", "16.666666", "2"), switches as "True" and "False".
std::string ToText(const ParameterValue& value);

class EventParameters {
public:
    using Entry = std::pair<std::string, ParameterValue>;

    EventParameters() = default;
    EventParameters(std::initializer_list<Entry> entries);

    // Sets `key`; a key set before keeps its place and takes the new value.
    EventParameters& Set(std::string key, ParameterValue value);
    EventParameters& Set(std::string key, const char* text) {
        return Set(std::move(key), std::string(text));
    }
    // The value of `key`, or null.
    const ParameterValue* Find(std::string_view key) const;

    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace Vorn::Analytics
