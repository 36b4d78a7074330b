// The trigger around a unit that kills it together with the first opposing unit it touches.
#pragma once

#include "engine/core/Component.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/characters/Unit.h"

namespace Halvren::Mobrush::Fights {

// On a child of the unit, with a trigger collider left disabled in the template. When it
// starts it moves its object to its crowd's layer ("PlayerHitTrigger" or "BotBitTrigger",
// which meet only each other), switches its collider on and listens: a collider entering
// with a Unit on its object or above it is an opponent. Two live units that touch die
// together, this trigger's own unit first.
class HitTrigger : public Eng::Component {
public:
    // Set in the template.
    Eng::Ref<Characters::Unit> unit;
    Eng::Ref<Vorn::Core::TriggerSource> triggerSource;
    // Switched on once the object is on its crowd's layer, so that a new unit meets nobody
    // of its own crowd meanwhile.
    Eng::Ref<Eng::Collider> trigger;

    void Start() override;
    void OnDestroy() override;

    // Nothing when either unit is killed already (or gone from the play); otherwise kills the
    // own unit, then the opponent: each takes one from its crowd's count.
    static void SolveCollision(Characters::Unit& own, Characters::Unit& opponent);

private:
    void OnEnter(Eng::Collider& other);

    Vorn::Core::TriggerSource::Slot::Id enterListener_ = 0;
};

}  // namespace Halvren::Mobrush::Fights
