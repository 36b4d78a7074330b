// Following a run's level to its outcome.
#include "app/sim/RunObserver.h"

#include "engine/core/Log.h"
#include "engine/di/ProjectContext.h"
#include "src/gameplay/assembly/GateProvider.h"
#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelSignals.h"

namespace Mobrush::Sim {

namespace LB = Halvren::LevelBased;

// Turns one run of the game into a RunResult and a report file. The EarlyUpdate hook retries
// TrySubscribe until the level signals can be bound, while the EndOfFrame hook compares the
// engine's clock with the stall limit. OnStarted notes the start time and the level; End, reached
// from a signal or from the stall hook, completes the result, writes it and asks the engine to
// quit. A set result_ marks the run as over, and both OnStarted and End then return at once.
RunObserver::RunObserver(Eng::Engine& engine, std::filesystem::path reportFile, double stallSeconds)
    : engine_(engine), reportFile_(std::move(reportFile)), stallSeconds_(stallSeconds) {
    subscribeHook_ = engine.AddHook(Eng::EnginePhase::EarlyUpdate, 0, [this] { TrySubscribe(); });
    stallHook_ = engine.AddHook(Eng::EnginePhase::EndOfFrame, 0, [this] {
        if (!result_ && engine_.clock().Now() >= stallSeconds_) End(RunOutcome::Stalled);
    });
}

RunObserver::~RunObserver() {
    // Both hooks capture `this`, so they must be gone before the object is.
    engine_.RemoveHook(subscribeHook_);
    engine_.RemoveHook(stallHook_);
}

void RunObserver::TrySubscribe() {
    Eng::Container* container = Eng::ProjectContext::TryGet();
    if (container == nullptr || !Eng::ProjectContext::IsBuilt()) return;
    auto bus = container->TryResolve<Eng::SignalBus>();
    // The bus can exist before its signals are declared. Returning here leaves the hook in place,
    // so the next early update tries again.
    if (bus == nullptr || !bus->IsDeclared<LB::LevelStarted>()) return;
    // Removing the hook makes the subscription happen once, and clearing the handle keeps the
    // destructor from removing the old one again.
    engine_.RemoveHook(subscribeHook_);
    subscribeHook_ = {};
    started_ = bus->SubscribeScoped<LB::LevelStarted>([this] { OnStarted(); });
    completing_ = bus->SubscribeScoped<LB::LevelCompleting>([this] { End(RunOutcome::Won); });
    failing_ = bus->SubscribeScoped<LB::LevelFailing>([this] { End(RunOutcome::Lost); });
}

void RunObserver::TakeCurrentLevel() {
    Eng::Container* container = Eng::ProjectContext::TryGet();
    if (container == nullptr || !Eng::ProjectContext::IsBuilt()) return;
    if (auto provider = container->TryResolve<LB::ILevelProvider>()) {
        if (auto level = provider->CurrentLevel()) {
            running_.level = level->LevelNumber();
            running_.levelId = level->Config().LevelId;
        }
    }
}

void RunObserver::OnStarted() {
    // The first start fixes the clock; a later LevelStarted does not restart it.
    if (result_ || startedAt_) return;
    startedAt_ = engine_.clock().Now();
    TakeCurrentLevel();
}

void RunObserver::End(RunOutcome outcome) {
    if (result_) return;
    // An outcome before the level started (a debug signal at home) is no outcome of a level.
    if (outcome != RunOutcome::Stalled && !startedAt_) return;
    // A run that stalls before its level started still says which level it was on.
    if (!startedAt_) TakeCurrentLevel();
    RunResult result = running_;
    result.outcome = outcome;
    // With a start at 12 s and an end at 300 s the duration is 288 s. A run that never started its
    // level gets 0.
    result.duration = startedAt_ ? engine_.clock().Now() - *startedAt_ : 0.0;
    result.frames = engine_.timeState().frameCount;
    // The crowds' counts and the gates, where the game has the gameplay bound.
    if (Eng::Container* container = Eng::ProjectContext::TryGet()) {
        // Without this provider the counts stay unset, and the report writes them as null.
        if (auto counts = container->TryResolve<Halvren::Mobrush::Characters::IUnitCountProvider>()) {
            result.finalPlayer = counts->GetByType(Halvren::Mobrush::CharacterType::Player);
            result.finalBot = counts->GetByType(Halvren::Mobrush::CharacterType::Bot);
        }
        // The gates of the level being played that either side wrote a choice into.
        if (auto gates = container->TryResolve<Halvren::Mobrush::Assembly::GateProvider>()) {
            std::int64_t filled = 0;
            for (const auto& view : gates->GateViews())
                if (view && view->gate() && view->gate()->ChoicesPlaced() > 0) ++filled;
            result.gatesFilled = filled;
        }
    }
    // Stored before the write, so the result is available even when the report cannot be written.
    result_ = result;
    started_.Reset();
    completing_.Reset();
    failing_.Reset();
    try {
        WriteRunReport(reportFile_, result);
        reported_ = true;
    } catch (const std::exception& error) {
        Eng::Log::Error("Cannot write the run report " + reportFile_.string() + ": " + error.what());
    }
    // Reached after a failed write too, so the run still ends; reported_ then stays false.
    engine_.Quit();
}

}  // namespace Mobrush::Sim
