// A crowd on screen: its units, the group that moves them, and its reaction to count changes.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "src/gameplay/characters/IUnitCountProvider.h"
#include "src/gameplay/characters/IUnitProvider.h"
#include "src/gameplay/characters/UnitList.h"

namespace Halvren::Mobrush::Characters {

class CharacterMovement;
class CharacterTargetMovement;
class Unit;
class UnitsForceApplier;

// On the crowd template, one per crowd per level. Init (by the crowd factory) hands it its
// character and first units; from then on it follows its crowd's count: a rise spawns units
// under `root`, a fall removes units (killed ones first, else random ones) and destroys them.
// Changes of the other crowd are ignored.
class CharacterView : public Eng::Component, public Eng::IInjectable {
public:
    using PointReached = std::function<void(CharacterView&)>;

    // Set in the template.
    Eng::Ref<UnitsForceApplier> unitsForceApplier;
    Eng::Ref<CharacterMovement> characterMovement;
    Eng::Ref<CharacterTargetMovement> characterTargetMovement;
    // What the units hang under and what moves.
    Eng::Ref<Eng::Transform> root;

    void Inject(Eng::Injector& injector) override;
    void OnDestroy() override;

    // Stores both, gives the force applier the same list, follows the count from now on, and
    // moves every unit under `root` keeping its world position.
    void Init(CharacterPtr character, std::vector<Eng::Ref<Unit>> units);
    void ChangeUnitsView(const CharacterPtr& character, std::int32_t amount);
    void AddUnits(std::int32_t amount, const CharacterPtr& character);
    // Removes |amount| units: the first killed units in list order when any unit is killed
    // (never live ones to make up the number), otherwise that many random units.
    void RemoveUnits(std::int32_t amount);
    // Takes the unit out of the list, switches it off at once (it meets nothing more) and
    // destroys it at the end of the frame.
    void RemoveUnit(Unit& unit);
    void MoveToPoint(Eng::Transform& target, PointReached onPointReached);

    const CharacterPtr& character() const { return character_; }
    const std::vector<Eng::Ref<Unit>>& Units() const { return units_->units; }
    const UnitListPtr& unitList() const { return units_; }

private:
    // Removes the units at the given positions of the list (ascending, no repeats).
    void RemoveAt(const std::vector<std::size_t>& sortedIndices);

    std::shared_ptr<IUnitCountProvider> counts_;
    std::shared_ptr<IUnitProvider> unitProvider_;
    CharacterPtr character_;
    UnitListPtr units_ = std::make_shared<UnitList>();
    AmountChangedEvent::Id amountListener_ = 0;
    // Reused between removals, so that fights at the finish allocate nothing per kill.
    std::vector<std::size_t> scratch_;
    std::vector<Eng::Ref<Unit>> removedScratch_;
};

}  // namespace Halvren::Mobrush::Characters
