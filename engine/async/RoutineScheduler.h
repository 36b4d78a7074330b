// RoutineScheduler: the slots, hosts and per-frame stepping of frame routines.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/async/FrameRoutine.h"
#include "engine/core/Object.h"

namespace Eng {

class Engine;

// One per engine (owned by its AsyncRuntime). See StartRoutine for the rules.
//
// NOTE: what keeps a suspended routine from resuming into a dead host: the host is held as
// a Ref and checked before every step, so a routine whose host died is freed at the next
// step instead of resumed. The routine's frame is owned here (and a nested routine's by its
// parent's frame), never by the host.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* host, FrameRoutine routine);
    bool Stop(RoutineHandle handle);
    void StopAll(const Component& host);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t runningCount() const { return running_; }
    Engine& engine() const { return engine_; }

    // The per-frame step.
    void Step();
    // Frees every routine and refuses new ones.
    void Shutdown();

    // For nested routines: the innermost routine of a slot, the one whose wait counts.
    void SetCurrent(std::uint32_t slot, Detail::RoutineFrame frame);

private:
    struct Slot {
        std::uint32_t generation = 1;
        bool active = false;
        bool running = false;
        bool stopRequested = false;
        bool hasHost = false;
        Ref<Component> host;
        Detail::RoutineFrame top;
        Detail::RoutineFrame current;
    };

    bool HostGone(const Slot& slot) const;
    bool IsCurrentEntry(const RoutineHandle& entry) const {
        return slots_[entry.slot].active && slots_[entry.slot].generation == entry.generation;
    }
    // Resumes the slot's innermost routine, then ends the slot if it finished or was stopped.
    void Run(std::uint32_t index);
    void Kill(std::uint32_t index);

    Engine& engine_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    // Started routines in start order. NOTE: by handle, not by slot: a slot freed and reused
    // before the next step would otherwise stand here twice and be stepped twice a frame.
    std::vector<RoutineHandle> order_;
    std::size_t running_ = 0;
    bool shutdown_ = false;
};

}  // namespace Eng
