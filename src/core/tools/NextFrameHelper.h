// NextFrameHelper: the queue of jobs that run in the next frame's update.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/async/Job.h"
#include "engine/core/Component.h"

namespace Vorn::Core {

// A component on a hidden object kept across scene loads. Each job carries the frame number
// in which it was queued; every frame, in this component's Update, the jobs queued in an
// earlier frame run in queue order. So a job queued during frame n runs in frame n + 1, and a
// job queued while the queue runs waits for the frame after.
// A job's exception goes to the engine's handler of uncaught errors; the others still run.
// Actions are queued on the main thread only (elsewhere std::logic_error). A job (a waiting
// coroutine) handed over on another thread is first posted to the main thread and queued
// there. Jobs still queued when the helper is destroyed, or handed over while no engine
// runs, are dropped (a waiting coroutine's frame is freed without resuming).
class NextFrameHelper : public Eng::Component {
public:
    // Makes the helper's object if there is none for the running engine.
    static void Initialize();
    static void Enqueue(std::function<void()> action);
    // For awaiters: resumes the coroutine in the next frame. Never throws.
    static void Enqueue(Eng::Job job);
    // Jobs waiting in the running engine's helper.
    static std::size_t pendingCount();

    void Update() override;

private:
    static NextFrameHelper& Instance();

    struct Entry {
        std::int64_t frame;
        Eng::Job job;
    };
    std::vector<Entry> queue_;
    std::size_t head_ = 0;
};

}  // namespace Vorn::Core
