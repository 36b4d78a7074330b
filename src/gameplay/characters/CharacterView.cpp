// A crowd following its count.
#include "src/gameplay/characters/CharacterView.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "src/gameplay/characters/CharacterMovement.h"
#include "src/gameplay/characters/Unit.h"
#include "src/gameplay/characters/UnitsForceApplier.h"

namespace Halvren::Mobrush::Characters {

// Keeps a crowd's list of units in step with its count. Init takes over the first units and
// subscribes to count changes; a change for this crowd then goes through ChangeUnitsView to
// AddUnits or RemoveUnits, and removals end in RemoveAt. The force applier shares the list object,
// so each change to it raises the revision, and `appended` sums the units ever added. Inject has
// to come before Init, which uses the count provider.
void CharacterView::Inject(Eng::Injector& injector) {
    counts_ = injector.Resolve<IUnitCountProvider>();
    unitProvider_ = injector.Resolve<IUnitProvider>();
}

void CharacterView::OnDestroy() {
    if (amountListener_ && counts_) counts_->OnAmountChanged().Remove(amountListener_);
    amountListener_ = 0;
}

void CharacterView::Init(CharacterPtr character, std::vector<Eng::Ref<Unit>> units) {
    if (!character) throw std::invalid_argument("A crowd view needs a character");
    character_ = std::move(character);
    units_->units = std::move(units);
    ++units_->revision;
    units_->appended += units_->units.size();
    if (auto* applier = unitsForceApplier.Get()) applier->SetUnits(units_);
    // A second Init drops the first listener, or each change would be applied twice.
    if (amountListener_) counts_->OnAmountChanged().Remove(amountListener_);
    // A view destroyed while a change is being announced is not called again by it.
    amountListener_ = counts_->OnAmountChanged().Add(
        [self = Eng::Ref<CharacterView>(this)](const CharacterPtr& changed, std::int32_t amount) {
            if (auto* view = self.Get()) view->ChangeUnitsView(changed, amount);
        });
    if (auto* r = root.Get())
        for (const auto& unit : units_->units)
            if (auto* u = unit.Get()) u->transform().SetParent(r, true);
}

void CharacterView::ChangeUnitsView(const CharacterPtr& character, std::int32_t amount) {
    // Crowds are matched by type and not by pointer, so another character object of the same type
    // counts as this crowd's.
    if (!character_ || !character || character->Type() != character_->Type()) return;
    if (amount <= 0)
        RemoveUnits(amount);
    else
        AddUnits(amount, character);
}

void CharacterView::AddUnits(std::int32_t amount, const CharacterPtr& character) {
    auto* r = root.Get();
    if (!r) throw std::logic_error("The crowd view '" + gameObject().name() + "' has no root for its units");
    auto made = unitProvider_->GetUnits(*r, amount, character);
    auto& units = units_->units;
    units.insert(units.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    ++units_->revision;
    // Moving the elements out leaves `made` at its old size, so this still adds the number of new
    // units.
    units_->appended += made.size();
}

void CharacterView::RemoveUnits(std::int32_t amount) {
    // Widened before taking the absolute value, since that of the smallest 32-bit integer does not
    // fit in 32 bits.
    const std::size_t wanted = static_cast<std::size_t>(std::llabs(static_cast<long long>(amount)));
    auto& units = units_->units;
    scratch_.clear();
    if (wanted == 0 || units.empty()) return;

    // With 3 wanted and killed units at places 1 and 4, just those two go. References to units
    // already gone are passed over.
    for (std::size_t i = 0; i < units.size() && scratch_.size() < wanted; ++i)
        if (const Unit* u = units[i].Get(); u && u->IsKilled()) scratch_.push_back(i);
    if (!scratch_.empty()) {
        RemoveAt(scratch_);
        return;
    }

    // No unit died in a fight: a gate took them, so random ones go. The first n places of a
    // Fisher-Yates shuffle are final once its first n steps ran, so only those are drawn.
    const std::size_t count = units.size();
    const std::size_t take = std::min(wanted, count);
    scratch_.resize(count);
    std::iota(scratch_.begin(), scratch_.end(), std::size_t{0});
    for (std::size_t i = 0; i < take; ++i) {
        // Drawing from i upwards keeps the places already chosen out of later draws, so no unit is
        // picked twice. It relies on Range leaving out its upper end, as `count` itself lies
        // outside scratch_.
        const auto j = static_cast<std::size_t>(Eng::Random::Range(static_cast<int>(i), static_cast<int>(count)));
        std::swap(scratch_[i], scratch_[j]);
    }
    scratch_.resize(take);
    // RemoveAt goes through the list once and needs rising places: given 3 before 1, it would pass
    // place 1 while waiting for 3 and leave that unit in.
    std::sort(scratch_.begin(), scratch_.end());
    RemoveAt(scratch_);
}

void CharacterView::RemoveUnit(Unit& unit) {
    auto& units = units_->units;
    for (std::size_t i = 0; i < units.size(); ++i) {
        // Compared by address; a unit that is not in the list changes nothing.
        if (units[i].GetUnchecked() != &unit) continue;
        scratch_.assign(1, i);
        RemoveAt(scratch_);
        return;
    }
}

// Closes the gaps in one pass and keeps the order of the units that stay. With five units and
// places 1 and 3, the unit at 2 moves to 1, the one at 4 moves to 2, and the list shrinks to
// three.
void CharacterView::RemoveAt(const std::vector<std::size_t>& sortedIndices) {
    auto& units = units_->units;
    // Borrowed, so that a removal started from a unit's OnDisable below finds its own.
    std::vector<Eng::Ref<Unit>> removed = std::move(removedScratch_);
    removed.clear();
    std::size_t write = 0, next = 0;
    for (std::size_t read = 0; read < units.size(); ++read) {
        if (next < sortedIndices.size() && sortedIndices[next] == read) {
            removed.push_back(std::move(units[read]));
            ++next;
            continue;
        }
        if (write != read) units[write] = std::move(units[read]);
        ++write;
    }
    // The list is finished before any unit is switched off, so a removal started from there works
    // on a consistent list. It may overwrite scratch_, which the callers pass as sortedIndices,
    // but the indices are no longer read by then.
    units.resize(write);
    ++units_->revision;
    // Off at once, so that nothing else in this physics step meets a unit that is gone.
    for (const auto& ref : removed) {
        if (Unit* u = ref.Get()) {
            u->gameObject().SetActive(false);
            Eng::Destroy(u->gameObject());
        }
    }
    // Handed back empty but with its storage, ready for the next removal.
    removed.clear();
    removedScratch_ = std::move(removed);
}

void CharacterView::MoveToPoint(Eng::Transform& target, PointReached onPointReached) {
    if (auto* movement = characterMovement.Get()) movement->MoveToPoint(target, std::move(onPointReached));
}

}  // namespace Halvren::Mobrush::Characters
