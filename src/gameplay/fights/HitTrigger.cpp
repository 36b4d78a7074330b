// Fights between units.
#include "src/gameplay/fights/HitTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "src/gameplay/characters/CrowdLayers.h"

namespace Halvren::Mobrush::Fights {

// Puts the unit's trigger on its crowd's layer and turns a collider entering it into a fight in
// which both units die. The layer comes first, then the collider, so that no touch is judged on
// the wrong layer. The opponent may carry such a trigger too and report the same touch again; the
// killed check in SolveCollision lets that second report pass without effect.
void HitTrigger::Start() {
    Characters::Unit* own = unit.Get();
    if (own && own->character()) {
        const char* name = Characters::CrowdLayers::HitTriggerLayerName(own->character()->Type());
        const int layer = Eng::Layers::NameToLayer(name);
        if (layer >= 0)
            gameObject().SetLayer(layer);
        else
            Eng::Log::Error(std::string("<color=red>The layer ") + name + " is not defined; the unit '" +
                            own->gameObject().name() + "' cannot fight</color>");
        // With an undefined layer the collider keeps the template's disabled state.
        if (layer >= 0)
            if (auto* collider = trigger.Get()) collider->SetEnabled(true);
    }
    // The callback holds a bare this, so OnDestroy has to remove it before the component is gone.
    if (auto* source = triggerSource.Get())
        enterListener_ = source->OnEnter().Add([this](Eng::Collider& other) { OnEnter(other); });
}

void HitTrigger::OnDestroy() {
    // The source may be gone before this component, and an id of 0 means no listener was added.
    if (auto* source = triggerSource.Get(); source && enterListener_) source->OnEnter().Remove(enterListener_);
    enterListener_ = 0;
}

void HitTrigger::OnEnter(Eng::Collider& other) {
    auto* opponent = other.gameObject().GetComponentInParent<Characters::Unit>();
    auto* own = unit.Get();
    // A collider of the unit itself leads back to that unit, which must not fight itself.
    if (!opponent || !own || opponent == own) return;
    SolveCollision(*own, *opponent);
}

void HitTrigger::SolveCollision(Characters::Unit& own, Characters::Unit& opponent) {
    if (own.IsKilled() || opponent.IsKilled()) return;
    // A unit a gate took away earlier in this step is switched off and out of its crowd.
    if (!own.gameObject().activeInHierarchy() || !opponent.gameObject().activeInHierarchy()) return;
    own.KillUnit();
    opponent.KillUnit();
}

}  // namespace Halvren::Mobrush::Fights
