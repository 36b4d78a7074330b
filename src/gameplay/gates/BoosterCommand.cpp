// The four booster commands.
#include "src/gameplay/gates/BoosterCommand.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Halvren::Mobrush::Gates {

namespace {

// Turns each operation into one Add or Take on the count store. Plus and Subtract pass their value
// on as it is, while Multiply and Divide read the crowd's count and pass on the difference to the
// wanted result. That difference is worked out in 64 bits and clamped here, so a large product
// cannot wrap around.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

Characters::IUnitCountProvider& BoosterCommand::Counts() const {
    if (!counts_) throw std::logic_error("The booster command was not given the unit counts");
    return *counts_;
}

void PlusCommand::Execute(std::int32_t value, const Characters::CharacterPtr& character) {
    Counts().Add(character, value);
}

void SubtractCommand::Execute(std::int32_t value, const Characters::CharacterPtr& character) {
    Counts().Take(character, value);
}

void MultiplyCommand::Execute(std::int32_t value, const Characters::CharacterPtr& character) {
    const std::int64_t count = Counts().GetByType(character->Type());
    // The store already holds the crowd, so only the growth is added: 12 units times 3 add 36 - 12
    // = 24.
    Counts().Add(character, Saturated(static_cast<std::int64_t>(value) * count - count));
}

void DivideCommand::Execute(std::int32_t value, const Characters::CharacterPtr& character) {
    const std::int64_t count = Counts().GetByType(character->Type());
    // 17 units divided by 3 leave 5, so 12 are taken. A value of 0 leaves none, which takes the
    // whole crowd and avoids a division by zero.
    const std::int64_t quotient = value == 0 ? 0 : count / value;
    Counts().Take(character, Saturated(count - quotient));
}

}  // namespace Halvren::Mobrush::Gates
