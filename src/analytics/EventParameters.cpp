// The parameters of an analytics event.
#include "src/analytics/EventParameters.h"

#include <charconv>
#include <type_traits>

namespace Vorn::Analytics {

namespace {

// Keeps an event's parameters as a list with unique keys, in the order they were first set, and
// turns their values into text. The constructor passes its entries through Set, which guards the
// uniqueness that Find relies on when it stops at the first hit. Shortest serves ToText for
// floating-point values and ignores the locale, so the decimal sign is a point.
template <class T>
std::string Shortest(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string ToText(const ParameterValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // The bool branch has to come before the last one, where std::to_string would turn
            // true into "1".
            if constexpr (std::is_same_v<V, std::string>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<V, TextForm>)
                return v.text;
            else if constexpr (std::is_floating_point_v<V>)
                return Shortest(v);
            else
                return std::to_string(v);
        },
        value);
}

EventParameters::EventParameters(std::initializer_list<Entry> entries) {
    // A repeated key keeps its first place but takes the last value: a=1, b=2, a=3 ends as a=3,
    // b=2.
    for (const Entry& entry : entries) Set(entry.first, entry.second);
}

EventParameters& EventParameters::Set(std::string key, ParameterValue value) {
    for (Entry& entry : entries_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return *this;
}

const ParameterValue* EventParameters::Find(std::string_view key) const {
    for (const Entry& entry : entries_) {
        // Points into the list, so adding a new key with Set may leave the pointer dangling.
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

}  // namespace Vorn::Analytics
