// Where the current level is in its life, as the level signals tell it.
#pragma once

#include <cstdint>

#include "engine/input/ListenerList.h"

namespace Halvren::LevelBased {

// 32-bit flags.
enum class LevelState : std::int32_t {
    None = 1,
    Preparing = 2,
    Prepared = 4,
    Started = 8,
    Completing = 16,
    Failing = 32,
    Completed = 64,
    Failed = 128,
};

constexpr bool IsEnding(LevelState state) { return state == LevelState::Completing || state == LevelState::Failing; }
constexpr bool IsEnded(LevelState state) { return state == LevelState::Completed || state == LevelState::Failed; }

// Listeners get (from, to) on every change of state, in the order they were added; the list
// is swapped atomically, a change runs over the list as it was when the change began.
using LevelStateChangedEvent = Eng::Input::ListenerList<LevelState, LevelState>;

class ILevelStateProvider {
public:
    virtual ~ILevelStateProvider() = default;
    // Both start at None; the state is not saved.
    virtual LevelState CurrentState() const = 0;
    virtual LevelState PreviousState() const = 0;
    // Raised when a signal sets a state other than the current one (a signal that sets the
    // current state again raises nothing).
    virtual LevelStateChangedEvent& LevelStateChanged() = 0;
};

}  // namespace Halvren::LevelBased
