// The bot's decision: the estimation of every candidate, the stable sort, and the pick from
// the better or the worse half by difficulty.
#include "src/gameplay/choices/ChooseGenerator.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "src/gameplay/characters/UnitCountProvider.h"
#include "src/gameplay/choices/ChoicePairProvider.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Choices {
namespace {

// Hands the generator the candidates a test names, as often as it asks.
class FixedCandidates final : public IChoicePairProvider {
public:
    // Hands out the list itself, while CreateChoicePairs hands out a copy. The copied pairs still
    // point at the same Choice objects, which lets the tests compare a pick with its candidate by
    // pointer.
    const std::vector<ChoicePair>& GetChoicePairs() const override { return candidates; }
    std::vector<ChoicePair> CreateChoicePairs() override { return candidates; }
    // Needs at least one candidate, since front() on an empty vector is undefined.
    ChoicePair CreateChoicePair() override { return candidates.front(); }
    void InitChoicePairs() override {}
    std::int32_t GetChoicePairsCount() const override { return static_cast<std::int32_t>(candidates.size()); }

    std::vector<ChoicePair> candidates;
};

// Each call allocates two new choices, so two pairs with the same operations and numbers can still
// be told apart by pointer. The test of equal estimations depends on that.
ChoicePair Pair(Operation positive, int p, Operation negative, int n) {
    return ChoicePair(std::make_shared<Choice>(positive, p), std::make_shared<Choice>(negative, n));
}

// Runs the generator against real unit counts but with candidates fixed by the test. A test fills
// the candidate list, calls Play to set crowds and difficulty, and then asks the generator for
// estimations, an index or a whole pick.
class ChooseGeneratorTest : public ::testing::Test {
protected:
    ChooseGeneratorTest() {
        auto& c = *world.container;
        c.BindInterfacesTo<Characters::UnitCountProvider, Characters::IUnitCountProvider>().AsSingle();
        // The instance is bound, not a type, so the test keeps a handle on the very object the
        // generator asks and can change its list after the container has started.
        c.Bind<IChoicePairProvider>().FromInstance(candidates);
        c.Bind<IChooseGenerator, ChooseGenerator>().To<ChooseGenerator>().AsSingle();
        c.Start();
        counts = c.Resolve<Characters::IUnitCountProvider>();
        generator = c.Resolve<ChooseGenerator>();
    }
    // Player and bot crowds of these sizes, on a level of this difficulty.
    void Play(int player, int bot, int difficulty) {
        // The level starts with crowds of 0, so the two Add calls below set the sizes outright.
        // ReadyLevel has to come before them because they read the Player and Bot of the level.
        world.UseLevel(0, 2, difficulty);
        world.ReadyLevel();
        counts->Add(world.levels->level->Player(), player);
        counts->Add(world.levels->level->Bot(), bot);
    }

    Testing::GameplayWorld world;
    std::shared_ptr<FixedCandidates> candidates = std::make_shared<FixedCandidates>();
    std::shared_ptr<Characters::IUnitCountProvider> counts;
    std::shared_ptr<ChooseGenerator> generator;
};

TEST_F(ChooseGeneratorTest, WorkedCaseOfTwoCandidates) {
    candidates->candidates = {Pair(Operation::Plus, 3, Operation::Subtract, 4),
                              Pair(Operation::Multiply, 2, Operation::Divide, 2)};
    Play(10, 8, 9);
    const auto estimations = generator->GetChoicesEstimations(candidates->candidates);
    ASSERT_EQ(estimations.size(), 2u);
    // With 10 player units and 8 bot units, Plus 3 is worth its number, 3, and Multiply 2 is worth
    // the resulting crowd, 8 * 2 = 16. On the negative side Subtract 4 is worth 4, and Divide 2 is
    // worth the 5 units the player loses.
    EXPECT_EQ(estimations[0].PositiveChoice.Estimation, 3);
    EXPECT_EQ(estimations[1].PositiveChoice.Estimation, 16);
    EXPECT_EQ(estimations[0].NegativeChoice.Estimation, 4);
    EXPECT_EQ(estimations[1].NegativeChoice.Estimation, 5);
    // Sorting is ascending, worst first, so a higher index means a better choice for the bot.
    // GetIndex relies on this when it picks from the upper or the lower half.
    const auto byPositive = generator->GetSortedByPositive(estimations);
    EXPECT_EQ(byPositive[0]->Operation(), Operation::Plus);
    EXPECT_EQ(byPositive[1]->Operation(), Operation::Multiply);
    const auto byNegative = generator->GetSortedByNegative(estimations);
    EXPECT_EQ(byNegative[0]->Operation(), Operation::Subtract);
    EXPECT_EQ(byNegative[1]->Operation(), Operation::Divide);

    // At difficulty 9 the better half is certain, and with two candidates that half is index 1
    // alone. The pick is a random draw, so it is repeated to catch a stray result.
    for (int i = 0; i < 50; ++i) {
        const ChoicePair pick = generator->Generate();
        EXPECT_EQ(pick.PositiveChoice(), candidates->candidates[1].PositiveChoice());
        EXPECT_EQ(pick.NegativeChoice(), candidates->candidates[1].NegativeChoice());
    }
    // Difficulty -1 brings the chance of the better half to (-1 + 1) / 10 = 0, so index 0, the
    // worst choice, comes out on both sides.
    Play(10, 8, -1);
    for (int i = 0; i < 50; ++i) {
        const ChoicePair pick = generator->Generate();
        EXPECT_EQ(pick.PositiveChoice(), candidates->candidates[0].PositiveChoice());
        EXPECT_EQ(pick.NegativeChoice(), candidates->candidates[0].NegativeChoice());
    }
}

// One choice, the two crowd sizes it is judged against, and the worth expected for the bot.
struct EstimationCase {
    const char* name;
    Operation operation;
    int number;
    int player;
    int bot;
    int estimation;
};

class Estimation : public ChooseGeneratorTest, public ::testing::WithParamInterface<EstimationCase> {};

TEST_P(Estimation, IsWhatTheChoiceIsWorthToTheBot) {
    const EstimationCase& c = GetParam();
    Play(c.player, c.bot, 0);
    const Choice choice(c.operation, c.number);
    // Each kind has its own estimator: the positive one looks at the bot's crowd, the negative one
    // at the player's.
    const int worth = choice.IsPositive() ? generator->EstimatePositive(choice) : generator->EstimateNegative(choice);
    EXPECT_EQ(worth, c.estimation);
}

// The worth given to a negative choice that leaves the player without units, in place of the
// number of units lost.
constexpr int kWin = ChooseGenerator::kWinEstimation;

// Division is whole-number division: 10 / 3 leaves 3, a loss of 7, while 10 / 11 leaves 0 and so
// counts as a win. Dividing by zero must count as a win too and must not reach the actual
// division. Subtract wins as soon as its number reaches the player's 10 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, Estimation,
    ::testing::Values(EstimationCase{"PlusIsItsNumber", Operation::Plus, 7, 10, 8, 7},
                      EstimationCase{"MultiplyIsTheBotsCrowdAfter", Operation::Multiply, 3, 10, 8, 24},
                      EstimationCase{"MultiplyOneIsTheBotsCrowd", Operation::Multiply, 1, 10, 8, 8},
                      EstimationCase{"SubtractIsItsNumber", Operation::Subtract, 4, 10, 8, 4},
                      EstimationCase{"SubtractAsBigAsThePlayerWins", Operation::Subtract, 10, 10, 8, kWin},
                      EstimationCase{"SubtractBeyondThePlayerWins", Operation::Subtract, 25, 10, 8, kWin},
                      EstimationCase{"DivideIsThePlayersLoss", Operation::Divide, 3, 10, 8, 7},
                      EstimationCase{"DivideOneLosesNothing", Operation::Divide, 1, 10, 8, 0},
                      EstimationCase{"DivideToNothingWins", Operation::Divide, 11, 10, 8, kWin},
                      EstimationCase{"DivideByZeroWinsWithoutError", Operation::Divide, 0, 10, 8, kWin}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChooseGeneratorTest, WinningNegativeChoicesSortLast) {
    // Against 10 player units, Subtract 12 and Divide 20 both leave nothing and share the win
    // estimation, while Subtract 2 is worth 2. The last candidate therefore moves to the front,
    // and the two wins keep their given order behind it.
    candidates->candidates = {Pair(Operation::Plus, 1, Operation::Subtract, 12), Pair(Operation::Plus, 1, Operation::Divide, 20),
                              Pair(Operation::Plus, 1, Operation::Subtract, 2)};
    Play(10, 8, 0);
    const auto sorted = generator->GetSortedByNegative(generator->GetChoicesEstimations(candidates->candidates));
    EXPECT_EQ(sorted[0], candidates->candidates[2].NegativeChoice());
    EXPECT_EQ(sorted[1], candidates->candidates[0].NegativeChoice());
    EXPECT_EQ(sorted[2], candidates->candidates[1].NegativeChoice());
}

TEST_F(ChooseGeneratorTest, EqualEstimationsKeepTheCandidatesOrder) {
    // Every round builds new choices at new addresses, so an order that came from pointer values
    // and not from a stable sort would have several chances to show.
    for (int round = 0; round < 5; ++round) {
        candidates->candidates = {Pair(Operation::Plus, 5, Operation::Subtract, 3), Pair(Operation::Multiply, 9, Operation::Subtract, 1),
                                  Pair(Operation::Plus, 5, Operation::Subtract, 3), Pair(Operation::Plus, 5, Operation::Subtract, 3)};
        Play(10, 1, 0);  // Multiply 9 of a crowd of 1 is worth 9: above the three Plus 5
        const auto estimations = generator->GetChoicesEstimations(candidates->candidates);
        const auto positive = generator->GetSortedByPositive(estimations);
        EXPECT_EQ(positive[0], candidates->candidates[0].PositiveChoice());
        EXPECT_EQ(positive[1], candidates->candidates[2].PositiveChoice());
        EXPECT_EQ(positive[2], candidates->candidates[3].PositiveChoice());
        EXPECT_EQ(positive[3], candidates->candidates[1].PositiveChoice());
        // The negative estimations are 3, 1, 3, 3, so the second candidate goes first and the
        // equal ones follow in the order they were given.
        const auto negative = generator->GetSortedByNegative(estimations);
        EXPECT_EQ(negative[0], candidates->candidates[1].NegativeChoice());
        EXPECT_EQ(negative[1], candidates->candidates[0].NegativeChoice());
        EXPECT_EQ(negative[2], candidates->candidates[2].NegativeChoice());
    }
}

// A number of candidates, a difficulty, and the exact set of indices that may come out.
struct IndexCase {
    const char* name;
    int count;
    int difficulty;
    std::set<int> indices;
};

class Index : public ChooseGeneratorTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(Index, ComesFromTheHalfTheDifficultyAllows) {
    const IndexCase& c = GetParam();
    Play(10, 10, c.difficulty);
    std::set<int> seen;
    // Comparing sets checks two things at once: no index outside the allowed half turns up, and
    // each allowed index does. The second needs many draws, and 300 make a missing index
    // practically impossible.
    for (int i = 0; i < 300; ++i) seen.insert(generator->GetIndex(c.count));
    EXPECT_EQ(seen, c.indices);
}

// The list is split at count / 2, so with 3 pairs index 0 is the worse half and 1 and 2 the better
// one. A single pair gives 0 from either side. Difficulties past the ends, such as 15 or -3, act
// like the nearest certain outcome.
INSTANTIATE_TEST_SUITE_P(
    Cases, Index,
    ::testing::Values(IndexCase{"OnePairHardest", 1, 9, {0}}, IndexCase{"OnePairEasiest", 1, -1, {0}},
                      IndexCase{"ThreePairsHardest", 3, 9, {1, 2}}, IndexCase{"ThreePairsBeyondHardest", 3, 15, {1, 2}},
                      IndexCase{"ThreePairsBelowEasiest", 3, -1, {0}}, IndexCase{"ThreePairsMiddling", 3, 4, {0, 1, 2}},
                      IndexCase{"FourPairsHardest", 4, 9, {2, 3}}, IndexCase{"FourPairsBelowEasiest", 4, -3, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChooseGeneratorTest, TheBetterHalfIsPickedWithProbabilityOfDifficultyPlusOneTenths) {
    // The expected shares are 0.1, 0.5 and 0.8 for these difficulties.
    for (int difficulty : {0, 4, 7}) {
        Play(10, 10, difficulty);
        int better = 0;
        const int draws = 4000;
        // With two pairs, index 1 is the whole better half, and the comparison adds 1 for each
        // such draw.
        for (int i = 0; i < draws; ++i) better += generator->GetIndex(2) == 1;
        // At 4000 draws the standard deviation of the share is at most about 0.008, so a tolerance
        // of 0.03 leaves room for chance yet still tells neighbouring difficulties, 0.1 apart,
        // from each other.
        EXPECT_NEAR(better / double(draws), (difficulty + 1) / 10.0, 0.03) << "difficulty " << difficulty;
    }
}

TEST_F(ChooseGeneratorTest, OnePairIsPickedOnBothSidesWhateverTheDifficulty) {
    candidates->candidates = {Pair(Operation::Multiply, 2, Operation::Divide, 3)};
    // The values cover both certain outcomes and two in between, so the lower and the upper half
    // are both asked for a pick from a single pair.
    for (int difficulty : {-1, 0, 5, 9}) {
        Play(10, 10, difficulty);
        const ChoicePair pick = generator->Generate();
        EXPECT_EQ(pick.PositiveChoice(), candidates->candidates[0].PositiveChoice());
        EXPECT_EQ(pick.NegativeChoice(), candidates->candidates[0].NegativeChoice());
    }
}

TEST_F(ChooseGeneratorTest, NoCandidatesLeaveNothingToPick) {
    Play(10, 10, 5);
    // The candidate list starts out empty and is not filled here. Generate must report that with
    // an exception, as there is no pair it could return.
    EXPECT_THROW(generator->Generate(), std::out_of_range);
}

TEST_F(ChooseGeneratorTest, FreshCandidatesComeFromThePairProviderAtEveryDecision) {
    world.WriteSettings("OperationSettingsData", R"({"operationRanges": [
        {"operation": "Plus", "minimum": 5, "maximum": 21}, {"operation": "Multiply", "minimum": 2, "maximum": 4},
        {"operation": "Subtract", "minimum": 5, "maximum": 21}, {"operation": "Divide", "minimum": 2, "maximum": 4}]})");
    // A second container swaps the fixed candidates for the real pair provider. It shares the bus,
    // the levels and the unit counts with the world, so Play still controls what this generator
    // sees.
    Eng::Container c;
    c.BindInstance(world.bus);
    c.Bind<LevelBased::ILevelProvider>().FromInstance(world.levels);
    c.Bind<Characters::IUnitCountProvider>().FromInstance(counts);
    c.BindInterfacesAndSelfTo<OperationSettings>().AsSingle();
    c.Bind<RandomChoiceFactory>().AsSingle();
    c.BindInterfacesAndSelfTo<ChoicePairProvider, IChoicePairProvider>().AsSingle();
    c.Bind<IChooseGenerator>().To<ChooseGenerator>().AsSingle();
    c.Start();
    Play(10, 10, 9);
    auto bot = c.Resolve<IChooseGenerator>();
    // Keeping the picks keeps their choices alive. Without that, a freed choice could hand its
    // address to the next one, and the count of distinct pointers would come out too low.
    std::vector<ChoicePair> picks;
    std::set<Choice*> distinct;
    for (int i = 0; i < 10; ++i) {
        picks.push_back(bot->Generate());
        EXPECT_TRUE(picks.back().PositiveChoice()->IsPositive());
        EXPECT_FALSE(picks.back().NegativeChoice()->IsPositive());
        distinct.insert(picks.back().PositiveChoice().get());
    }
    EXPECT_EQ(distinct.size(), 10u);
    // Decisions work on pairs created for the occasion; the provider's own stored list is left
    // untouched and so is still empty.
    EXPECT_TRUE(c.Resolve<IChoicePairProvider>()->GetChoicePairs().empty());
}

}  // namespace
}  // namespace Halvren::Mobrush::Choices
