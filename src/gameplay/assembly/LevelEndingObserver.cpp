// Ending a level.
#include "src/gameplay/assembly/LevelEndingObserver.h"

#include "src/levels/LevelSignals.h"

namespace Halvren::Mobrush::Assembly {

// Watches the unit counts while a level runs and turns an emptied crowd into the signal for losing
// or winning. Initialize subscribes to the level's start and ending, which add and remove the
// count listener; a listener_ of 0 means that nothing is watched.
LevelEndingObserver::LevelEndingObserver(Eng::Injector& injector)
    : bus_(injector.Resolve<Eng::SignalBus>()), counts_(injector.Resolve<Characters::IUnitCountProvider>()) {}

LevelEndingObserver::~LevelEndingObserver() { Dispose(); }

void LevelEndingObserver::Initialize() {
    startedToken_ = bus_->Subscribe<LevelBased::LevelStarted>([this] { OnLevelStart(); });
    endingToken_ = bus_->Subscribe<LevelBased::LevelEnding>([this] { OnLevelEnding(); });
}

void LevelEndingObserver::Dispose() {
    // Drops the count listener first, because its lambda holds this; when none is set the call
    // changes nothing, so Dispose can be repeated.
    OnLevelEnding();
    if (startedToken_) bus_->TryUnsubscribe(startedToken_);
    if (endingToken_) bus_->TryUnsubscribe(endingToken_);
    startedToken_ = endingToken_ = {};
}

void LevelEndingObserver::OnLevelStart() {
    // A second start without an ending in between keeps one check, not two.
    if (listener_) return;
    listener_ = counts_->OnAmountChanged().Add(
        [this](const Characters::CharacterPtr& character, std::int32_t amount) { CheckLevelEnding(character, amount); });
}

void LevelEndingObserver::OnLevelEnding() {
    if (listener_) counts_->OnAmountChanged().Remove(listener_);
    listener_ = 0;
}

void LevelEndingObserver::CheckLevelEnding(const Characters::CharacterPtr& character, std::int32_t) {
    // The count is read anew for the character's type and the passed amount is ignored. A count of
    // 3 returns here, while 0 or -1 goes on to fire a signal.
    if (!character || counts_->GetByType(character->Type()) > 0) return;
    if (CharacterTypeExtension::IsPlayer(character->Type()))
        bus_->Fire<LevelBased::LevelFailing>();
    else
        bus_->Fire<LevelBased::LevelCompleting>();
}

}  // namespace Halvren::Mobrush::Assembly
