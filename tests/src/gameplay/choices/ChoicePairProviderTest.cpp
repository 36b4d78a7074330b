// The player's pairs: ChoicePairs fresh pairs at every level start.
#include "src/gameplay/choices/ChoicePairProvider.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Choices {
namespace {

// The second number given to UseLevel is how many pairs the level asks for. The container is
// started but the level is not, so each test begins with an empty list.
class ChoicePairProviderTest : public ::testing::Test {
protected:
    ChoicePairProviderTest() {
        // The settings are in place before the container starts, so OperationSettings has its
        // ranges to load.
        world.CopyShippedSettings("OperationSettingsData");
        auto& c = *world.container;
        c.BindInterfacesAndSelfTo<OperationSettings>().AsSingle();
        c.Bind<RandomChoiceFactory>().AsSingle();
        c.BindInterfacesAndSelfTo<ChoicePairProvider, IChoicePairProvider>().AsSingle();
        world.UseLevel(10, 3);
        c.Start();
        pairs = c.Resolve<IChoicePairProvider>();
    }
    Testing::GameplayWorld world;
    std::shared_ptr<IChoicePairProvider> pairs;
};

TEST_F(ChoicePairProviderTest, EveryLevelStartMakesChoicePairsNewPairs) {
    EXPECT_TRUE(pairs->GetChoicePairs().empty());
    world.StartLevel();
    // This is a copy, since the next level start replaces the provider's list and the old pairs
    // are needed for the comparison.
    const auto first = pairs->GetChoicePairs();
    ASSERT_EQ(first.size(), 3u);
    for (const auto& pair : first) {
        EXPECT_TRUE(pair.PositiveChoice()->IsPositive());
        EXPECT_FALSE(pair.NegativeChoice()->IsPositive());
    }
    world.UseLevel(10, 2);
    world.StartLevel();
    const auto& second = pairs->GetChoicePairs();
    ASSERT_EQ(second.size(), 2u);
    // The choices themselves are compared and not their numbers, because a new draw may well give
    // the same number again.
    EXPECT_NE(second[0].PositiveChoice(), first[0].PositiveChoice());
    EXPECT_EQ(pairs->GetChoicePairsCount(), 2);
}

TEST_F(ChoicePairProviderTest, FreshPairsLeaveTheLevelsListAlone) {
    world.StartLevel();
    const auto kept = pairs->GetChoicePairs();
    // CreateChoicePairs returns as many pairs as the level asks for, and CreateChoicePair a single
    // one; neither touches the stored list, whose last pair is still the one kept above.
    const auto made = pairs->CreateChoicePairs();
    pairs->CreateChoicePair();
    EXPECT_EQ(made.size(), 3u);
    ASSERT_EQ(pairs->GetChoicePairs().size(), 3u);
    EXPECT_EQ(pairs->GetChoicePairs()[2].NegativeChoice(), kept[2].NegativeChoice());
    // This one does replace the stored list, with no new level start needed.
    pairs->InitChoicePairs();
    EXPECT_NE(pairs->GetChoicePairs()[2].NegativeChoice(), kept[2].NegativeChoice());
}

TEST_F(ChoicePairProviderTest, ThePositiveChoiceOfAPairIsDrawnBeforeItsNegativeOne) {
    // Ranges as wide as 1 to 1000 make it unlikely that two choices drawn in the wrong order would
    // still give matching numbers.
    world.WriteSettings("OperationSettingsData", R"({"operationRanges": [
        {"operation": "Plus", "minimum": 1, "maximum": 1000}, {"operation": "Multiply", "minimum": 1, "maximum": 1000},
        {"operation": "Subtract", "minimum": 1, "maximum": 1000}, {"operation": "Divide", "minimum": 1, "maximum": 1000}]})");
    // Loaded again by hand, since the settings were already read when the container started.
    world.container->Resolve<OperationSettings>()->Initialize();
    Eng::Random::InitState(77);
    const ChoicePair pair = pairs->CreateChoicePair();
    // The same seed replays the same random sequence. Drawing the positive choice first and the
    // negative second must then repeat the pair exactly; a provider that drew them the other way
    // round would hand the first values to the negative one.
    Eng::Random::InitState(77);
    RandomChoiceFactory& factory = *world.container->Resolve<RandomChoiceFactory>();
    const auto positive = factory.CreatePositive();
    const auto negative = factory.CreateNegative();
    EXPECT_EQ(pair.PositiveChoice()->Number(), positive->Number());
    EXPECT_EQ(pair.NegativeChoice()->Number(), negative->Number());
    EXPECT_EQ(pair.NegativeChoice()->Operation(), negative->Operation());
}

}  // namespace
}  // namespace Halvren::Mobrush::Choices
