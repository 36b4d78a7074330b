// A gate's slots: the lane by target, the slot by sign, and a closed gate.
#include "src/gameplay/gates/Gate.h"

#include <gtest/gtest.h>

namespace Halvren::Mobrush::Gates {
namespace {

using Choices::Choice;
using Choices::Operation;

// Each check drives one Gate with choices that Aimed builds from an operation and the side making
// them. The parameterised test asks IsAvailable, hands the same choice to UpdateBoosterState and
// asks again, so a slot must be open before it is taken and shut afterwards. The second test shuts
// the gate with DisableBoosters and opens it again through Init.
Choice Aimed(Operation operation, CharacterType chooser) {
    Choice choice(operation, 5);
    choice.SetChooser(chooser);
    return choice;
}

struct SlotCase {
    const char* name;
    Operation operation;
    CharacterType chooser;
    bool playerPositive, playerNegative, botPositive, botNegative;
};

class GateSlot : public ::testing::TestWithParam<SlotCase> {};

// A player's Divide is negative and so lands on the other side: botNegative is the one flag set,
// while the other three stay false.
TEST_P(GateSlot, AChoiceTakesTheSlotOfItsSignOnTheLaneOfItsTarget) {
    const SlotCase& c = GetParam();
    Gate gate;
    gate.Init(4);
    const Choice choice = Aimed(c.operation, c.chooser);
    EXPECT_TRUE(gate.IsAvailable(choice));
    gate.UpdateBoosterState(choice);
    EXPECT_FALSE(gate.IsAvailable(choice));
    EXPECT_EQ(gate.PlayerBoosterState().IsPositiveSet, c.playerPositive);
    EXPECT_EQ(gate.PlayerBoosterState().IsNegativeSet, c.playerNegative);
    EXPECT_EQ(gate.BotBoosterState().IsPositiveSet, c.botPositive);
    EXPECT_EQ(gate.BotBoosterState().IsNegativeSet, c.botNegative);
    // Taking a slot must leave the identifier given to Init unchanged.
    EXPECT_EQ(gate.Id(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GateSlot,
    ::testing::Values(SlotCase{"PlayersPlus", Operation::Plus, CharacterType::Player, true, false, false, false},
                      SlotCase{"PlayersDivide", Operation::Divide, CharacterType::Player, false, false, false, true},
                      SlotCase{"BotsMultiply", Operation::Multiply, CharacterType::Bot, false, false, true, false},
                      SlotCase{"BotsSubtract", Operation::Subtract, CharacterType::Bot, false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Gate, AClosedGateTakesNothingUntilItIsInitialisedAgain) {
    Gate gate;
    gate.Init(0);
    gate.DisableBoosters();
    // All eight pairs of operation and chooser are tried, two for each of the four slots.
    for (auto op : {Operation::Plus, Operation::Subtract, Operation::Multiply, Operation::Divide})
        for (auto who : {CharacterType::Player, CharacterType::Bot}) EXPECT_FALSE(gate.IsAvailable(Aimed(op, who)));
    gate.Init(2);
    EXPECT_TRUE(gate.IsAvailable(Aimed(Operation::Plus, CharacterType::Bot)));
    EXPECT_EQ(gate.Id(), 2);
}

}  // namespace
}  // namespace Halvren::Mobrush::Gates
