// NextFrameHelper: the game's door to the frame loop's one queue of next-frame jobs.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/async/Job.h"

namespace Vorn::Core {

// The jobs go to the engine's next-frame queue, the same one NextFrame(), Delay(0) and
// WaitFrameCommand use. Each job carries the frame number in which it was queued; every frame,
// in the frame loop's Update hooks, the jobs queued in an earlier frame run in queue order.
// So a job queued during frame n runs in frame n + 1, and a job queued while the queue runs
// waits for the frame after.
// A job's exception goes to the engine's handler of uncaught errors; the others still run.
// Actions are queued on the main thread only (elsewhere std::logic_error). A job (a waiting
// coroutine) handed over on another thread is first posted to the main thread and queued
// there. Jobs still queued when the engine shuts down, or handed over while no engine runs,
// are dropped (a waiting coroutine's frame is freed without resuming).
class NextFrameHelper {
public:
    // Makes sure the running engine's queue exists (it is made on first use anyway).
    static void Initialize();
    static void Enqueue(std::function<void()> action);
    // For awaiters: resumes the coroutine in the next frame. Never throws.
    static void Enqueue(Eng::Job job);
    // Jobs waiting in the running engine's queue.
    static std::size_t pendingCount();
};

}  // namespace Vorn::Core
