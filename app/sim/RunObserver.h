// Watches one run of the game for the simulator and writes its run report at the end.
#pragma once

#include <filesystem>
#include <optional>

#include "app/sim/RunReport.h"
#include "engine/core/Engine.h"
#include "engine/di/SignalBus.h"

namespace Mobrush::Sim {

// Attach before the engine's first frame. Once the game's container is built it follows the
// level signals: LevelStarted starts the level's clock, LevelCompleting ends the run as won,
// LevelFailing as lost. A run with no outcome `stallSeconds` of game time after it began is
// stalled. At its end the report is written and the engine asked to quit. Game time is the
// engine's clock (the virtual one in a simulation), never the wall clock.
class RunObserver {
public:
    RunObserver(Eng::Engine& engine, std::filesystem::path reportFile, double stallSeconds);
    ~RunObserver();
    RunObserver(const RunObserver&) = delete;
    RunObserver& operator=(const RunObserver&) = delete;

    // The report once the run ended.
    const std::optional<RunResult>& result() const { return result_; }
    // True when the report was written (false with the reason logged when it could not be).
    bool reported() const { return reported_; }

private:
    void TrySubscribe();
    void OnStarted();
    void TakeCurrentLevel();
    void End(RunOutcome outcome);

    Eng::Engine& engine_;
    std::filesystem::path reportFile_;
    double stallSeconds_;
    Eng::HookHandle subscribeHook_;
    Eng::HookHandle stallHook_;
    Eng::ScopedSignalSubscription started_;
    Eng::ScopedSignalSubscription completing_;
    Eng::ScopedSignalSubscription failing_;
    std::optional<double> startedAt_;
    RunResult running_;
    std::optional<RunResult> result_;
    bool reported_ = false;
};

}  // namespace Mobrush::Sim
