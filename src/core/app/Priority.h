// Module priorities: a lower number is installed and prepared earlier.
#pragma once

#include <cstdint>

namespace Vorn::Core::Priority {

inline constexpr std::int32_t Highest = 5;
inline constexpr std::int32_t High = 10;
inline constexpr std::int32_t Simple = 100;
inline constexpr std::int32_t Low = 1000;

}  // namespace Vorn::Core::Priority
