// A repeating timer whose period is drawn anew at every start.
#pragma once

#include <cstdint>

#include "engine/async/FrameRoutine.h"
#include "engine/core/Component.h"
#include "engine/input/ListenerList.h"

namespace Halvren::Mobrush::Makers {

using TimeReachedEvent = Eng::Input::ListenerList<>;

// StartTimer replaces `maxTime` by a uniform float in [maxTime - maxTime x randomPercent,
// maxTime + maxTime x randomPercent]: the new value is also the base of the next start, so the
// period drifts from start to start. Then, counting the game's frame time from the frame it
// starts in, the listeners run every `maxTime` seconds until StopTimer.
// NOTE: a start while counting replaces the running count (one count runs at a time). The
// listeners run at most once a frame: a period shorter than a frame (maxTime may be drawn as
// low as 0) would otherwise fire them over and over within one frame and never return.
class Timer : public Eng::Component {
public:
    // Set in the editor: randomPercent within 0 to 1, maxTime within 0 to 5 seconds.
    float randomPercent = 0.5f;
    float maxTime = 1.0f;

    void StartTimer();
    void StopTimer();
    bool IsRunning() const { return Eng::IsRoutineRunning(routine_); }
    TimeReachedEvent& OnTimeReached() { return onTimeReached_; }

private:
    static Eng::FrameRoutine Count(Eng::Ref<Timer> self, std::uint64_t epoch);

    TimeReachedEvent onTimeReached_;
    Eng::RoutineHandle routine_;
    // Bumped by every start and stop: a count that ends finds out whether it is still wanted.
    std::uint64_t epoch_ = 0;
    std::int64_t reachedFrame_ = -1;
};

}  // namespace Halvren::Mobrush::Makers
