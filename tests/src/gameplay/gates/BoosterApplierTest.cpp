// The four booster commands on the unit counts, through the applier.
#include "src/gameplay/gates/BoosterApplier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/gameplay/characters/UnitCountProvider.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Gates {
namespace {

using Choices::Operation;

// Applies boosters to the player's crowd, which starts at 10, and records what the unit counts
// announce. For each announcement the listener stores the change in one list and the count at that
// moment in another, so a test can check the order, the size and the result of every step.
class BoosterApplierTest : public ::testing::Test {
protected:
    BoosterApplierTest() {
        auto& c = *world.container;
        c.BindInterfacesTo<Characters::UnitCountProvider, Characters::IUnitCountProvider>().AsSingle();
        c.BindInterfacesAndSelfTo<BoosterApplier>().AsSingle();
        world.UseLevel(10);
        c.Start();
        world.ReadyLevel();
        counts = c.Resolve<Characters::IUnitCountProvider>();
        applier = c.Resolve<BoosterApplier>();
        // Added once the level is ready, so the starting crowd is not among the recorded changes.
        // The count is read inside the callback, which shows that it is already updated when
        // listeners are told.
        counts->OnAmountChanged().Add([this](const Characters::CharacterPtr& who, std::int32_t amount) {
            heard.push_back(amount);
            after.push_back(counts->GetByType(who->Type()));
        });
    }
    // Reads the player from the level, so it can be called only after ReadyLevel.
    Booster On(Operation operation, int amount) { return Booster(world.levels->level->Player(), operation, amount); }
    int Count() const { return counts->GetByType(CharacterType::Player); }

    Testing::GameplayWorld world;
    std::shared_ptr<Characters::IUnitCountProvider> counts;
    std::shared_ptr<BoosterApplier> applier;
    std::vector<int> heard;
    std::vector<int> after;
};

TEST_F(BoosterApplierTest, CommandsAreDivideSubtractPlusMultiplyEachForItsOperation) {
    // The order of the list is part of what is checked, and CanOperate must accept a command's own
    // operation and turn down another.
    const auto& commands = applier->commands();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0]->Operation(), Operation::Divide);
    EXPECT_EQ(commands[1]->Operation(), Operation::Subtract);
    EXPECT_EQ(commands[2]->Operation(), Operation::Plus);
    EXPECT_EQ(commands[3]->Operation(), Operation::Multiply);
    EXPECT_TRUE(commands[3]->CanOperate(Operation::Multiply));
    EXPECT_FALSE(commands[3]->CanOperate(Operation::Plus));
}

TEST_F(BoosterApplierTest, PlusFiveThenDivideByTwoOnTenGivesFifteenThenSeven) {
    applier->ApplyBoosters(On(Operation::Plus, 5), On(Operation::Divide, 2));
    // 10 + 5 = 15, then 15 / 2 = 7 with the remainder dropped. The second change is therefore -8,
    // one more than half.
    EXPECT_EQ(after, (std::vector<int>{15, 7}));
    EXPECT_EQ(heard, (std::vector<int>{5, -8}));
}

TEST_F(BoosterApplierTest, TimesThreeThenMinusFortyOnTenGivesThirtyThenNothing) {
    applier->ApplyBoosters(On(Operation::Multiply, 3), On(Operation::Subtract, 40));
    // 10 * 3 = 30, and taking 40 stops at 0. The announced change is the 30 units really lost, not
    // the 40 asked for.
    EXPECT_EQ(after, (std::vector<int>{30, 0}));
    EXPECT_EQ(heard, (std::vector<int>{20, -30}));
}

// A booster, the count before and after it, and the change that listeners should hear, which can
// differ from the booster's value.
struct CommandCase {
    const char* name;
    Operation operation;
    int value;
    int before;
    int expected;
    int announced;
};

class Command : public BoosterApplierTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Command, ChangesTheCrowdAsItsOperationSays) {
    const CommandCase& c = GetParam();
    // The crowd already holds 10, so the difference is added: -10 for an empty crowd, 0 for one
    // that stays at 10. The list is cleared next so that this preparation does not count as a
    // result.
    counts->Add(world.levels->level->Player(), c.before - 10);
    heard.clear();
    applier->ApplyBooster(On(c.operation, c.value));
    EXPECT_EQ(Count(), c.expected);
    // Exactly one announcement is expected, even when the count does not change and the amount is
    // 0.
    EXPECT_EQ(heard, std::vector<int>{c.announced});
}

// Multiplying 1000000000 by 3 would exceed a 32-bit int, so the count stops at 2147483647 and the
// change is the 1147483647 that still fitted. Division by zero empties the crowd without an error,
// and 10 / 3 leaves 3, a change of -7.
INSTANTIATE_TEST_SUITE_P(
    Cases, Command,
    ::testing::Values(CommandCase{"MultiplyOneChangesNothing", Operation::Multiply, 1, 10, 10, 0},
                      CommandCase{"DivideOneChangesNothing", Operation::Divide, 1, 10, 10, 0},
                      CommandCase{"MultiplyEmptyAddsNothing", Operation::Multiply, 3, 0, 0, 0},
                      CommandCase{"DivideRoundsTowardZero", Operation::Divide, 3, 10, 3, -7},
                      CommandCase{"DivideByZeroTakesAll", Operation::Divide, 0, 10, 0, -10},
                      CommandCase{"SubtractIsClamped", Operation::Subtract, 40, 10, 0, -10},
                      CommandCase{"PlusAdds", Operation::Plus, 7, 10, 17, 7},
                      CommandCase{"MultiplyStopsAtTheLargestCount", Operation::Multiply, 3, 1000000000, 2147483647,
                                  1147483647}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Halvren::Mobrush::Gates
