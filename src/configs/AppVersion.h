// An application version of three numbers, ordered number by number.
#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace Vorn::Configs {

struct AppVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = 0;

    auto operator<=>(const AppVersion&) const = default;
    bool operator==(const AppVersion&) const = default;

    // "major.minor.build"
    std::string ToString() const {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
    }
};

}  // namespace Vorn::Configs
