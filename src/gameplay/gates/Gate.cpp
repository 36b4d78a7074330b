// Placement state of a gate.
#include "src/gameplay/gates/Gate.h"

namespace Halvren::Mobrush::Gates {

// Calling it again frees slots that were taken, since both lanes are replaced by fresh states.
void Gate::Init(std::int32_t id) {
    id_ = id;
    player_ = BoosterState{};
    bot_ = BoosterState{};
}

// The lane depends on the choice's target, so the choice must have been aimed before it gets here;
// ChoiceMaker sets the chooser first.
const BoosterState& Gate::GetBoosterState(const Choices::Choice& choice) const {
    return choice.TargetCharacterType() == CharacterType::Bot ? bot_ : player_;
}

BoosterState& Gate::GetBoosterState(const Choices::Choice& choice) {
    return choice.TargetCharacterType() == CharacterType::Bot ? bot_ : player_;
}

// With only the player's positive slot taken, a positive choice aimed at the player gets false,
// while a negative one for the same lane still gets true.
bool Gate::IsAvailable(const Choices::Choice& choice) const {
    const BoosterState& lane = GetBoosterState(choice);
    return choice.IsPositive() ? !lane.IsPositiveSet : !lane.IsNegativeSet;
}

// Sets the flag without looking at its old value; IsAvailable is the check to make beforehand.
void Gate::UpdateBoosterState(const Choices::Choice& choice) {
    BoosterState& lane = GetBoosterState(choice);
    (choice.IsPositive() ? lane.IsPositiveSet : lane.IsNegativeSet) = true;
}

void Gate::DisableBoosters() {
    player_ = BoosterState{true, true};
    bot_ = BoosterState{true, true};
}

}  // namespace Halvren::Mobrush::Gates
