// Stepping frame routines and ending them with their hosts.
#include "engine/async/RoutineScheduler.h"

#include "engine/async/AsyncRuntime.h"
#include "engine/async/UncaughtErrors.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Eng {

// Keeps started routines in reusable slots, resumes each when its wait is over and frees it when
// its host is gone. Start fills a slot, appends a handle to the start order and runs the routine
// to its first wait; Step then walks that order and calls Run where a wait has ended. Routines end
// through Kill, which changes the slot's generation so that old handles stop matching. Resuming or
// destroying a frame can start other routines and move the slots, so references to a slot must not
// be kept across either.
RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() { Shutdown(); }

RoutineHandle RoutineScheduler::Start(Component* host, FrameRoutine routine) {
    if (!routine) return {};
    if (shutdown_) return {};  // the routine is freed unstarted with `routine`
    if (host && !host->IsAlive()) {
        Log::Error("Cannot start a frame routine on a destroyed component");
        return {};
    }
    if (host && !host->gameObject().activeInHierarchy()) {
        Log::Error("Cannot start a frame routine on " + host->gameObject().name() +
                   ": the object is not active");
        return {};
    }
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.active = true;
    slot.running = false;
    slot.stopRequested = false;
    slot.hasHost = host != nullptr;
    slot.host = host;
    slot.top = routine.Release();
    slot.current = slot.top;
    slot.top.promise().scheduler = this;
    slot.top.promise().slot = index;
    const RoutineHandle handle{index, slot.generation};
    order_.push_back(handle);
    ++running_;
    // The handle and the order entry are made first: the routine may already end inside Run,
    // leaving the returned handle inert, and routines it starts must come after it in the order.
    Run(index);
    return handle;
}

bool RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return false;
    Slot& slot = slots_[handle.slot];
    // A coroutine that is executing must not be destroyed, so a routine that stops itself is only
    // marked.
    if (slot.running) {
        slot.stopRequested = true;  // freed by Run once it suspends
    } else {
        Kill(handle.slot);
    }
    return true;
}

void RoutineScheduler::StopAll(const Component& host) {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        const Slot& slot = slots_[i];
        if (slot.active && slot.hasHost && slot.host.GetUnchecked() == &host)
            Stop(RoutineHandle{i, slot.generation});
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle && handle.slot < slots_.size() && slots_[handle.slot].active &&
           slots_[handle.slot].generation == handle.generation &&
           !slots_[handle.slot].stopRequested;
}

void RoutineScheduler::SetCurrent(std::uint32_t slot, Detail::RoutineFrame frame) {
    slots_[slot].current = frame;
}

bool RoutineScheduler::HostGone(const Slot& slot) const {
    if (!slot.hasHost) return false;
    const Component* host = slot.host.Get();
    return host == nullptr || !host->gameObject().activeInHierarchy();
}

void RoutineScheduler::Step() {
    const std::int64_t frame = engine_.timeState().frameCount;
    const double time = engine_.timeState().time;
    const double realTime = engine_.clock().Now();
    // Routines started during the step ran their first part already; they wait a frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count && !shutdown_; ++i) {
        const std::uint32_t index = order_[i].slot;
        if (!IsCurrentEntry(order_[i])) continue;
        if (HostGone(slots_[index])) {
            Kill(index);
            continue;
        }
        bool over = false;
        try {
            // Asks the innermost nested frame, since the outer ones only wait for it to end.
            over = slots_[index].current.promise().WaitIsOver(frame, time, realTime);
        } catch (...) {
            // A condition that throws ends its routine like a failure inside it.
            UncaughtErrors::Report(std::current_exception());
            Kill(index);
            continue;
        }
        if (over) Run(index);
    }
    // Entries of ended routines are removed after the walk so that its indices stay valid; a slot
    // reused meanwhile has a newer entry with another generation.
    std::erase_if(order_, [&](const RoutineHandle& entry) { return !IsCurrentEntry(entry); });
}

void RoutineScheduler::Run(std::uint32_t index) {
    {
        Slot& slot = slots_[index];
        slot.running = true;
        slot.current.promise().ClearWait();
        slot.current.resume();
    }
    // The routine may have started others: slots_ may have moved.
    Slot& slot = slots_[index];
    slot.running = false;
    // A nested child that ends passes control to its parent, so the top frame alone tells whether
    // the whole routine is finished.
    if (slot.top.done()) {
        if (auto error = slot.top.promise().error) UncaughtErrors::Report(error);
        Kill(index);
    } else if (slot.stopRequested || HostGone(slot)) {
        Kill(index);
    }
}

void RoutineScheduler::Kill(std::uint32_t index) {
    Slot& slot = slots_[index];
    if (!slot.active) return;
    // Only the top frame needs destroying: a parent's frame owns its nested child, which is freed
    // with it.
    auto top = std::exchange(slot.top, {});
    slot.current = {};
    slot.active = false;
    slot.stopRequested = false;
    slot.host.Reset();
    // Zero means no routine, so a counter that wraps from 4294967295 to 0 moves on to 1.
    if (++slot.generation == 0) slot.generation = 1;
    free_.push_back(index);
    --running_;
    // Last: destroying the frame runs destructors that may start or stop routines.
    top.destroy();
}

void RoutineScheduler::Shutdown() {
    if (shutdown_) return;
    // Set before the kills so that Start refuses routines from the destructors they run, which
    // keeps the slots from growing during the loop.
    shutdown_ = true;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) Kill(i);
    order_.clear();
}

}  // namespace Eng
