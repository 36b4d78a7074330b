// One lane of a gate: a positive and a negative slot and the trigger that applies them.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "src/core/physics/TriggerSource.h"
#include "src/gameplay/gates/BoosterApplier.h"
#include "src/gameplay/gates/BoosterView.h"
#include "src/gameplay/gates/Gate.h"

namespace Halvren::Mobrush::Characters {
class CharacterView;
}

namespace Halvren::Mobrush::Gates {

// From its start it listens to its trigger. The first collider of a crowd to enter (found by
// a CharacterView on the collider's object or above it) gets both slots applied, the positive
// one first; then the whole gate is closed for choices and the trigger's object switched off,
// so the pair never applies again in this level. Other colliders are ignored.
class BoosterPair : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<BoosterView> positiveBooster;
    Eng::Ref<BoosterView> negativeBooster;
    Eng::Ref<Vorn::Core::TriggerSource> triggerSource;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    // A negative choice goes to the negative slot, any other to the positive one.
    void SetChoice(const Choices::Choice& choice);
    void SetPositive(const Choices::Choice& choice);
    void SetNegative(const Choices::Choice& choice);
    void ApplyBoosterPair(Characters::CharacterView& characterView);

    // Given by the gate view when it starts.
    void SetGate(std::shared_ptr<Gate> gate) { gate_ = std::move(gate); }
    const std::shared_ptr<Gate>& GetGate() const { return gate_; }

private:
    void OnEnter(Eng::Collider& other);

    std::shared_ptr<BoosterApplier> applier_;
    std::shared_ptr<Gate> gate_;
    Vorn::Core::TriggerSource::Slot::Id enterListener_ = 0;
};

}  // namespace Halvren::Mobrush::Gates
