// The application-wide host of frame routines for objects that are not components.
#pragma once

#include "engine/async/FrameRoutine.h"
#include "engine/core/Component.h"

namespace Vorn::Core {

// Exactly one exists, on an object of its own kept across scene loads, made by the core
// module. Commands and services start routines on it; a routine runs on the main thread
// between frames until it ends or is stopped. NOTE: a routine started here outlives whoever
// started it (a command, say), so it must hold its state itself, never a pointer to its
// starter.
class FrameRoutineRunner : public Eng::Component {
public:
    Eng::RoutineHandle StartRoutine(Eng::FrameRoutine routine) { return Eng::StartRoutine(*this, std::move(routine)); }
    bool StopRoutine(Eng::RoutineHandle handle) { return Eng::StopRoutine(handle); }
    void StopAllRoutines() { Eng::StopAllRoutines(*this); }
};

}  // namespace Vorn::Core
