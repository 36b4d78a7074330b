// Frame and game time as the running engine sees it.
#pragma once

#include <cstdint>

#include "engine/core/Clock.h"

namespace Eng {

// The engine's time state; `Time` reads the running engine's.
struct TimeState {
    std::int64_t frameCount = 0;
    double time = 0.0;          // scaled, since start
    double unscaledTime = 0.0;  // since start
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;
    double timeScale = 1.0;
    double maximumDeltaTime = 1.0 / 3.0;  // caps one frame's catch-up
    bool inFixedStep = false;
};

class Time {
public:
    static std::int64_t frameCount();
    // Inside a fixed step, time() is the fixed time and deltaTime() the fixed delta.
    static double time();
    static double unscaledTime();
    static double deltaTime();
    static double unscaledDeltaTime();
    static double fixedDeltaTime();
    static void SetFixedDeltaTime(double seconds);
    static double timeScale();
    static void SetTimeScale(double scale);
    // Seconds of the clock since the engine started, whatever the time scale.
    static double realtimeSinceStartup();
    static UtcTime UtcNow();
};

}  // namespace Eng
