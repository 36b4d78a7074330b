// Real and virtual clocks.
#include "engine/core/Clock.h"

namespace Eng {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

UtcTime RealClock::UtcNow() const { return std::chrono::system_clock::now(); }

VirtualClock::VirtualClock(double frameSeconds)
    : frameSeconds_(frameSeconds), utcStart_(std::chrono::system_clock::now()) {}

UtcTime VirtualClock::UtcNow() const {
    return utcStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(now_));
}

void VirtualClock::SetUtcNow(UtcTime utc) {
    utcStart_ = utc - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::duration<double>(now_));
}

}  // namespace Eng
