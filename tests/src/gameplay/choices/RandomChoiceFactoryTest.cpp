// Drawing choices: the operation from its kind, the number from the first range of that
// operation with the maximum left out.
#include "src/gameplay/choices/RandomChoiceFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "src/core/tools/SequenceExtensions.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Choices {
namespace {

// Draws choices from a factory whose ranges each test writes as JSON, and checks the operations
// and numbers that come out. Factory stores the text as settings, loads them and builds the object
// under test on top. Since the results are random, the tests draw many times and compare the set
// of values seen with the set that is possible.
class RandomChoiceFactoryTest : public ::testing::Test {
protected:
    std::shared_ptr<RandomChoiceFactory> Factory(const std::string& ranges) {
        // The argument is the JSON array alone, wrapped here into the settings object. It has to
        // be written before Initialize, which loads it.
        world.WriteSettings("OperationSettingsData", R"({"operationRanges": )" + ranges + "}");
        auto settings = std::make_shared<OperationSettings>();
        settings->Initialize();
        return std::make_shared<RandomChoiceFactory>(settings);
    }
    Testing::GameplayWorld world;
};

TEST_F(RandomChoiceFactoryTest, NumbersLieInTheRangeWithTheMaximumLeftOut) {
    auto factory = Factory(R"([{"operation": "Plus", "minimum": 5, "maximum": 8},
                               {"operation": "Multiply", "minimum": 2, "maximum": 4},
                               {"operation": "Subtract", "minimum": 5, "maximum": 21},
                               {"operation": "Divide", "minimum": 2, "maximum": 4}])");
    std::map<Operation, std::set<int>> seen;
    // The rarest values checked are the two ends of Subtract, 5 and 20, out of 16 numbers. Drawn
    // evenly, each has a chance of 1 in 32 per round, so 400 rounds hit both almost surely.
    for (int i = 0; i < 400; ++i) {
        const auto positive = factory->CreatePositive();
        const auto negative = factory->CreateNegative();
        EXPECT_TRUE(positive->IsPositive());
        EXPECT_FALSE(negative->IsPositive());
        // No chooser has been set on a new choice, so it still has the default target.
        EXPECT_EQ(positive->TargetCharacterType(), CharacterType::Player);
        seen[positive->Operation()].insert(positive->Number());
        seen[negative->Operation()].insert(negative->Number());
    }
    EXPECT_EQ(seen[Operation::Plus], (std::set<int>{5, 6, 7}));
    EXPECT_EQ(seen[Operation::Multiply], (std::set<int>{2, 3}));
    EXPECT_EQ(seen[Operation::Divide], (std::set<int>{2, 3}));
    EXPECT_EQ(*seen[Operation::Subtract].begin(), 5);
    EXPECT_EQ(*seen[Operation::Subtract].rbegin(), 20);
}

TEST_F(RandomChoiceFactoryTest, ARangeOfOneNumberOrNoneGivesItsMinimum) {
    // Operations may also be given as numbers: 0 is Plus and 2 is Multiply. The range 4 to 4 holds
    // nothing once its maximum is left out, and still yields 4; the range 1 to 2 holds just 1.
    auto factory = Factory(R"([{"operation": 0, "minimum": 4, "maximum": 4},
                               {"operation": 2, "minimum": 1, "maximum": 2},
                               {"operation": 2, "minimum": 50, "maximum": 60}])");
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(factory->GetRandomNumber(Operation::Plus), 4);
        EXPECT_EQ(factory->GetRandomNumber(Operation::Multiply), 1);  // the first range counts
    }
}

TEST_F(RandomChoiceFactoryTest, AnOperationWithoutARangeCannotBeDrawn) {
    auto factory = Factory(R"([{"operation": "Plus", "minimum": 1, "maximum": 3}])");
    EXPECT_THROW(factory->GetRange(Operation::Divide), Vorn::Core::NoMatchingElement);
    bool failed = false;
    // Neither Subtract nor Divide has a range here, so whichever operation is drawn, finding its
    // number fails with the same exception as GetRange.
    for (int i = 0; i < 20 && !failed; ++i) {
        try {
            factory->CreateNegative();
        } catch (const Vorn::Core::NoMatchingElement&) {
            failed = true;
        }
    }
    EXPECT_TRUE(failed);
}

TEST_F(RandomChoiceFactoryTest, BothOperationsOfEachKindAreDrawn) {
    // Drawing an operation does not look at the ranges: Multiply, Subtract and Divide have none
    // here and still turn up.
    auto factory = Factory(R"([{"operation": "Plus", "minimum": 1, "maximum": 2}])");
    std::set<Operation> positive, negative;
    for (int i = 0; i < 100; ++i) {
        positive.insert(factory->GetRandomPositiveOperation());
        negative.insert(factory->GetRandomNegativeOperation());
    }
    EXPECT_EQ(positive, (std::set<Operation>{Operation::Plus, Operation::Multiply}));
    EXPECT_EQ(negative, (std::set<Operation>{Operation::Subtract, Operation::Divide}));
}

}  // namespace
}  // namespace Halvren::Mobrush::Choices
