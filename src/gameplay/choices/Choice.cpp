// Choices.
#include "src/gameplay/choices/Choice.h"

namespace Halvren::Mobrush::Choices {

// Works out which crowd a choice hits and prints it. A Bot chooser keeps Plus for Bot but sends
// Subtract to Player.
CharacterType Choice::CalculateTargetCharacterType(CharacterType chooser) const {
    return IsPositive() ? chooser : GetOpposite(chooser);
}

std::string Choice::ToString() const {
    const auto name = Eng::EnumToName(operation_);
    return "Operation = " + (name ? std::string(*name) : std::to_string(static_cast<std::int32_t>(operation_))) +
           ", Number = " + std::to_string(number_);
}

}  // namespace Halvren::Mobrush::Choices
