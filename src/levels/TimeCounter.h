// A stopwatch ticked by the frame loop on unscaled time.
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "src/levels/ITimeCounter.h"

namespace Halvren::LevelBased {

// Bound as one per injection: every holder has its own. Made on the main thread while an
// engine runs, it ticks itself once per frame among the Update hooks until it goes away.
// Starts at 0, not paused.
class TimeCounter final : public ITimeCounter {
public:
    TimeCounter();
    ~TimeCounter() override;
    TimeCounter(const TimeCounter&) = delete;
    TimeCounter& operator=(const TimeCounter&) = delete;

    float Time() const override { return time_; }
    bool IsPaused() const override { return paused_; }
    void Init() override;
    void Pause() override { paused_ = true; }
    void Resume() override { paused_ = false; }
    void Tick() override;

private:
    float time_ = 0.0f;
    bool paused_ = false;
    // The engine it ticks with, checked against the running one before the hook is removed.
    Eng::Engine* engine_ = nullptr;
    Eng::HookHandle hook_;
};

}  // namespace Halvren::LevelBased
