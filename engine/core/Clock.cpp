// Real and virtual clocks.
#include "engine/core/Clock.h"

#include <algorithm>

namespace Eng {

// Supplies seconds and UTC time from two clocks. RealClock reads the system's clocks on every
// call, while VirtualClock changes its stored seconds only in Advance, which BeginFrame calls with
// the current frame length. Its UTC time is a stored start plus those seconds.
RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

double RealClock::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

UtcTime RealClock::UtcNow() const { return std::chrono::system_clock::now(); }

VirtualClock::VirtualClock(double frameSeconds, bool stepsInRealTime)
    : stepsInRealTime_(stepsInRealTime),
      lastRealStart_(std::chrono::steady_clock::now()),
      paced_(stepsInRealTime),
      frameSeconds_(frameSeconds > 0.0 ? frameSeconds : 1.0 / 60.0),
      utcStart_(std::chrono::system_clock::now().time_since_epoch().count()) {}

void VirtualClock::BeginFrame() {
    if (stepsInRealTime_) {
        const auto start = std::chrono::steady_clock::now();
        frameSeconds_.store(std::max(0.0, std::chrono::duration<double>(start - lastRealStart_).count()));
        // Moves the mark to this frame's start, so the next step covers only the time since then.
        lastRealStart_ = start;
    }
    Advance(frameSeconds_.load());
}

void VirtualClock::Advance(double seconds) {
    // Written as a negated test so that NaN is dropped too; once added, it would spoil every later
    // reading.
    if (!(seconds > 0.0)) return;
    // Only the main thread advances; the add need not be a single atomic step.
    now_.store(now_.load() + seconds);
}

void VirtualClock::SetFrameSeconds(double seconds) {
    if (seconds >= 0.0) frameSeconds_.store(seconds);
}

UtcTime VirtualClock::UtcNow() const {
    return UtcTime(UtcTime::duration(utcStart_.load())) +
           std::chrono::duration_cast<UtcTime::duration>(std::chrono::duration<double>(now_.load()));
}

void VirtualClock::SetUtcNow(UtcTime utc) {
    // Takes off the seconds that UtcNow adds back: with 10 s elapsed, setting 12:00:00 stores
    // 11:59:50.
    const auto elapsed =
        std::chrono::duration_cast<UtcTime::duration>(std::chrono::duration<double>(now_.load()));
    utcStart_.store((utc - elapsed).time_since_epoch().count());
}

}  // namespace Eng
