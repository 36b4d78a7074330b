// The choice model: positive operations, aiming at a crowd, and how operations are written.
#include "src/gameplay/choices/Choice.h"

#include <gtest/gtest.h>

#include "src/gameplay/choices/UiOperationSetter.h"

namespace Halvren::Mobrush::Choices {
namespace {

// Checks which crowd a choice acts on and how it is written as text. Each aiming case builds a
// choice, names its chooser and compares the target: Plus and Multiply land on the chooser's own
// crowd, Subtract and Divide on the opposite one. The remaining tests pin the debug text of a
// choice and the short label made from a sign and a number.
struct AimCase {
    const char* name;
    Operation operation;
    CharacterType chooser;
    CharacterType target;
};

class ChoiceAim : public ::testing::TestWithParam<AimCase> {};

TEST_P(ChoiceAim, PositiveActsOnTheChooserNegativeOnTheOtherCrowd) {
    const AimCase& c = GetParam();
    Choice choice(c.operation, 3);
    // Before a chooser is set the target is Player whatever the operation, so even a Subtract
    // points at the player until SetChooser works out the real target.
    EXPECT_EQ(choice.TargetCharacterType(), CharacterType::Player);
    choice.SetChooser(c.chooser);
    EXPECT_EQ(choice.TargetCharacterType(), c.target);
    EXPECT_EQ(choice.IsPositive(), c.operation == Operation::Plus || c.operation == Operation::Multiply);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChoiceAim,
    ::testing::Values(AimCase{"PlayerPlus", Operation::Plus, CharacterType::Player, CharacterType::Player},
                      AimCase{"PlayerMultiply", Operation::Multiply, CharacterType::Player, CharacterType::Player},
                      AimCase{"PlayerSubtract", Operation::Subtract, CharacterType::Player, CharacterType::Bot},
                      AimCase{"PlayerDivide", Operation::Divide, CharacterType::Player, CharacterType::Bot},
                      AimCase{"BotPlus", Operation::Plus, CharacterType::Bot, CharacterType::Bot},
                      AimCase{"BotMultiply", Operation::Multiply, CharacterType::Bot, CharacterType::Bot},
                      AimCase{"BotSubtract", Operation::Subtract, CharacterType::Bot, CharacterType::Player},
                      AimCase{"BotDivide", Operation::Divide, CharacterType::Bot, CharacterType::Player}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Choice, TextNamesTheOperationAndTheNumber) {
    EXPECT_EQ(Choice(Operation::Multiply, 2).ToString(), "Operation = Multiply, Number = 2");
    // The number is printed with its own sign and is not clamped, so -7 stays -7.
    EXPECT_EQ(Choice(Operation::Subtract, -7).ToString(), "Operation = Subtract, Number = -7");
}

TEST(UiOperationSetter, SignsAreAFixedTableAndOtherValuesAreRefused) {
    EXPECT_EQ(UiOperationSetter::GetSign(Operation::Plus), "+");
    EXPECT_EQ(UiOperationSetter::GetSign(Operation::Subtract), "-");
    EXPECT_EQ(UiOperationSetter::GetSign(Operation::Multiply), "X");
    EXPECT_EQ(UiOperationSetter::GetSign(Operation::Divide), "\xC3\xB7");
    // The casts build values that name no operation, one above and one below the four. GetSign
    // must throw for them and not fall back to some text.
    EXPECT_THROW(UiOperationSetter::GetSign(static_cast<Operation>(4)), std::logic_error);
    EXPECT_THROW(UiOperationSetter::GetSign(static_cast<Operation>(-1)), std::logic_error);
}

TEST(UiOperationSetter, ValueTextIsTheSignStraightBeforeTheNumber) {
    EXPECT_EQ(UiOperationSetter::ValueText(Operation::Plus, 5), "+5");
    EXPECT_EQ(UiOperationSetter::ValueText(Operation::Multiply, 2), "X2");
    // The literal is split because a hex escape swallows every hex digit that follows it; written
    // in one piece, the 3 would become part of the escape.
    EXPECT_EQ(UiOperationSetter::ValueText(Operation::Divide, 3), "\xC3\xB7" "3");
}

}  // namespace
}  // namespace Halvren::Mobrush::Choices
