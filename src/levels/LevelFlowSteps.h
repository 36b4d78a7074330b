// The places where commands of other modules join the level flows.
#pragma once

#include <functional>

#include "src/core/flow/BindSignalToCommand.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

// Lists more commands on a level flow's chain, after the level module's own (before them on
// ProcessFail, whose own step ends the chain).
template <class S>
using FlowSteps = std::function<void(Vorn::Core::SignalCommandBinder<S>& chain)>;

// The level module binds its flows; the gameplay's commands that belong in them are given by
// the program's composition root (the gameplay sits above the level module, which cannot
// name its commands). Each entry is written as
//   steps.home = [](auto& chain) { chain.template To<SomeCommand>(); };
// An empty entry adds nothing (a chain without commands starts none).
struct LevelFlowSteps {
    // SwitchingToHome, after the home window opened: the home camera on the player's crowd.
    FlowSteps<SwitchingToHome> home;
    // LevelReadyToStart, its only steps: the crowds spawned on the placed area.
    FlowSteps<LevelReadyToStart> levelReady;
    // LevelStarted, after the game window opened: the game camera on the player's crowd.
    FlowSteps<LevelStarted> started;
    // LevelEnded, its only steps: the unit counts cleaned up.
    FlowSteps<LevelEnded> ended;
    // ProcessFail, before LevelFailing: the revive offer (a run it cancels fires no
    // LevelFailing).
    FlowSteps<ProcessFail> processFail;
};

}  // namespace Halvren::LevelBased
