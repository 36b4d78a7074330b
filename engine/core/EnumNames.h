// Names of enumerators, for enumerations stored or read as text (preferences, configuration).
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Eng {

// Specialise for an enumeration to give its enumerators' names:
//   template <> struct EnumNames<Operation> {
//       static constexpr std::pair<Operation, std::string_view> kNames[] = {
//           {Operation::Plus, "Plus"}, ...};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::kNames; };

template <NamedEnum E>
std::optional<std::string_view> EnumToName(E value) {
    for (const auto& [v, name] : EnumNames<E>::kNames)
        if (v == value) return name;
    return std::nullopt;
}

// Exact match on the name.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::kNames)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace Eng
