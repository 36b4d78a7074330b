// A stopwatch of play time, and the two the level flow keeps.
#pragma once

#include <memory>

namespace Halvren::LevelBased {

class ITimeCounter {
public:
    virtual ~ITimeCounter() = default;
    // Seconds counted so far.
    virtual float Time() const = 0;
    virtual bool IsPaused() const = 0;
    // Back to 0 and counting.
    virtual void Init() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // One frame: adds the frame's unscaled duration unless paused.
    virtual void Tick() = 0;
};

class ITimeCounterController {
public:
    virtual ~ITimeCounterController() = default;
    // From the level's start to its ending.
    virtual ITimeCounter& GamePlayTimeCounter() = 0;
    // From start-up to the first level that ended.
    virtual ITimeCounter& TotalTimeCounter() = 0;
};

}  // namespace Halvren::LevelBased
