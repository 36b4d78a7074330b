// Where the ad service takes the current time from, and the date-time it works in.
#pragma once

#include <chrono>

namespace Halvren::Core::Advertising {

// Microseconds since 1970 in UTC: wide enough for the smallest date-time (year 1), which
// stands for "never" in the ad history.
using DateTime = std::chrono::sys_time<std::chrono::microseconds>;
using TimeSpan = std::chrono::microseconds;

// 0001-01-01T00:00:00Z.
inline constexpr DateTime MinDateTime{
    std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}};

// A span in seconds with their fraction.
inline double TotalSeconds(TimeSpan span) {
    return std::chrono::duration<double>(span).count();
}

class ITimeProvider {
public:
    virtual ~ITimeProvider() = default;
    virtual DateTime CurrentTime() const = 0;
};

}  // namespace Halvren::Core::Advertising
