// The identifier a binding or a signal subscription can carry: none, an enumeration value or
// a text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/EnumNames.h"
#include "engine/di/TypeName.h"

namespace Eng {

// Two identifiers are equal when they are of the same kind and value: the enumeration
// values `CharacterType::Player` and `OtherEnum` 0 differ, and so do 0 and "0".
class BindingId {
public:
    BindingId() = default;
    template <class E>
        requires std::is_enum_v<E>
    BindingId(E value)
        : kind_(typeid(E)), value_(static_cast<std::int64_t>(value)), hasValue_(true) {
        if constexpr (NamedEnum<E>) {
            if (auto name = EnumToName(value)) text_ = *name;
        }
    }
    BindingId(std::string text)
        : kind_(typeid(std::string)), text_(std::move(text)), hasValue_(true) {}
    BindingId(const char* text) : BindingId(std::string(text)) {}

    bool empty() const { return !hasValue_; }
    // "none", "Halvren.Mobrush.CharacterType.Bot" (or "...CharacterType(1)" for an enumeration
    // without EnumNames) or "\"text\"": for error messages.
    std::string ToString() const;
    std::size_t Hash() const;

    friend bool operator==(const BindingId& a, const BindingId& b) {
        return a.hasValue_ == b.hasValue_ && a.kind_ == b.kind_ && a.value_ == b.value_ &&
               a.text_ == b.text_;
    }

private:
    std::type_index kind_ = typeid(void);
    std::int64_t value_ = 0;
    std::string text_;
    bool hasValue_ = false;
};

inline std::string BindingId::ToString() const {
    if (!hasValue_) return "none";
    if (kind_ == typeid(std::string)) return "\"" + text_ + "\"";
    if (!text_.empty()) return TypeName(kind_) + "." + text_;
    return TypeName(kind_) + "(" + std::to_string(value_) + ")";
}

inline std::size_t BindingId::Hash() const {
    if (!hasValue_) return 0;
    return kind_.hash_code() ^ (std::hash<std::int64_t>()(value_) * 31u) ^
           (std::hash<std::string>()(text_) * 131u);
}

}  // namespace Eng
