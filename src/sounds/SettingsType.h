// The three player settings of sound and haptics, and the signal a settings toggle fires.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/EnumNames.h"

namespace Vorn::Sound {

enum class SettingsType : std::int32_t { Sound = 0, Music = 1, Vibration = 2 };

// Fired by a settings toggle after it wrote the player's new choice.
struct SettingsChanged {
    SettingsType type = SettingsType::Sound;
    bool state = false;  // the setting is now on
};

}  // namespace Vorn::Sound

template <>
struct Eng::EnumNames<Vorn::Sound::SettingsType> {
    static constexpr std::pair<Vorn::Sound::SettingsType, std::string_view> kNames[] = {
        {Vorn::Sound::SettingsType::Sound, "Sound"},
        {Vorn::Sound::SettingsType::Music, "Music"},
        {Vorn::Sound::SettingsType::Vibration, "Vibration"},
    };
};
