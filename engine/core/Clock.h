// Clocks that drive the frame loop: the real steady clock for play, a virtual one for tests.
#pragma once

#include <atomic>
#include <chrono>

namespace Eng {

using UtcTime = std::chrono::system_clock::time_point;

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started; never goes back.
    virtual double Now() const = 0;
    // The current UTC time, from the same source.
    virtual UtcTime UtcNow() const = 0;
    virtual bool isVirtual() const = 0;
    // Whether the frame loop sleeps between frames to keep to the target frame rate.
    virtual bool pacesToRealTime() const { return !isVirtual(); }
    // Called by the engine at the start of every frame.
    virtual void BeginFrame() {}
};

class RealClock : public Clock {
public:
    RealClock();
    double Now() const override;
    UtcTime UtcNow() const override;
    bool isVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
};

// Advances by a fixed frame length at the start of every frame, and by whatever a test asks
// for with Advance. UTC now is a settable start instant plus the elapsed virtual time.
// Readable from any thread (workers ask for UTC now); advanced on the main thread. It never
// goes back: negative steps are ignored.
//
// Two uses keep it paced to the wall clock (the frame loop then sleeps to the target frame
// rate): a replay shown in a window (SetPaced), and a recorded window session (stepsInRealTime),
// whose every frame steps by the real time since the previous frame began. Such a session
// plays in real time, yet every reading inside a frame is the frame's own, as in a headless
// run, so the recorded steps played back on a virtual clock give the same readings, bit for
// bit: both add the same doubles in the same order.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double frameSeconds = 1.0 / 60.0, bool stepsInRealTime = false);
    double Now() const override { return now_.load(); }
    UtcTime UtcNow() const override;
    bool isVirtual() const override { return true; }
    bool pacesToRealTime() const override { return paced_.load(); }
    void BeginFrame() override;

    void Advance(double seconds);
    double frameSeconds() const { return frameSeconds_.load(); }
    void SetFrameSeconds(double seconds);
    // Moves UTC now to `utc` without touching the elapsed seconds.
    void SetUtcNow(UtcTime utc);
    void SetPaced(bool paced) { paced_.store(paced); }
    bool stepsInRealTime() const { return stepsInRealTime_; }

private:
    const bool stepsInRealTime_;
    std::chrono::steady_clock::time_point lastRealStart_;
    std::atomic<bool> paced_;
    std::atomic<double> frameSeconds_;
    std::atomic<double> now_{0.0};
    std::atomic<UtcTime::rep> utcStart_;  // system clock ticks
};

}  // namespace Eng
