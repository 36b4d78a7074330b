// A switch or enumeration setting kept in the stored preferences under "local:" + key.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/di/TypeName.h"

namespace Vorn::Sound {

// T is bool (stored as "True"/"False") or an enumeration with Eng::EnumNames (stored as the
// enumerator's name). Creating the value restores it (writing the default when nothing is
// stored yet, or when the stored name is not one of the enumeration's, which is logged) and
// calls the change action once with it; every write stores the value and
// calls the action, also when the value did not change. Any other T fails with an error
// naming it. Main thread only (the stored preferences are).
template <class T>
class StoredPreferenceValue {
public:
    using Action = std::function<void(T)>;

    StoredPreferenceValue(std::string key, Action onValueChanged, T defaultValue)
        : key_(std::move(key)), onValueChanged_(std::move(onValueChanged)) {
        if (!onValueChanged_) onValueChanged_ = [](T) {};
        value_ = Restore(defaultValue);
        onValueChanged_(value_);
    }
    StoredPreferenceValue(std::string key, T defaultValue)
        : StoredPreferenceValue(std::move(key), Action{}, defaultValue) {}

    const std::string& key() const { return key_; }
    std::string FullKey() const { return "local:" + key_; }

    T Value() const { return value_; }
    void SetValue(T value) {
        value_ = value;
        Store(value_);
        onValueChanged_(value_);
    }

private:
    T Restore(T defaultValue) {
        const std::string full = FullKey();
        if (!Eng::Preferences::HasKey(full)) {
            Store(defaultValue);
            return defaultValue;
        }
        const std::string text = Eng::Preferences::GetString(full);
        if constexpr (std::is_same_v<T, bool>) {
            return text == "True";
        } else if constexpr (Eng::NamedEnum<T>) {
            if (auto parsed = Eng::EnumFromName<T>(text)) return *parsed;
            // A name this build does not know (an enumerator renamed or removed since it was
            // stored) must not stop the start-up: the default takes its place.
            Eng::Log::Warning("'" + text + "' is not a value of " + Eng::TypeName<T>() +
                              " (stored under " + full + "); the default is used instead");
            Store(defaultValue);
            return defaultValue;
        } else {
            throw Unsupported();
        }
    }

    void Store(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            Eng::Preferences::SetString(FullKey(), value ? "True" : "False");
        } else if constexpr (Eng::NamedEnum<T>) {
            auto name = Eng::EnumToName(value);
            if (!name)
                throw std::invalid_argument("value " + std::to_string(static_cast<long long>(value)) +
                                            " has no name in " + Eng::TypeName<T>());
            Eng::Preferences::SetString(FullKey(), std::string(*name));
        } else {
            throw Unsupported();
        }
    }

    static std::invalid_argument Unsupported() {
        if constexpr (std::is_enum_v<T>)
            return std::invalid_argument("StoredPreferenceValue does not support the type " +
                                         Eng::TypeName<T>() +
                                         ": the enumeration has no enumerator names (Eng::EnumNames)");
        return std::invalid_argument("StoredPreferenceValue does not support the type " +
                                     Eng::TypeName<T>() +
                                     "; use a boolean or an enumeration");
    }

    std::string key_;
    Action onValueChanged_;
    T value_{};
};

}  // namespace Vorn::Sound
