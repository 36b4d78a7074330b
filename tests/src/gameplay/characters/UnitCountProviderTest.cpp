// The unit count store: reset by a ready level, clamped takes, unclamped adds, silent clean-up.
#include "src/gameplay/characters/UnitCountProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/gameplay/support/GameplayWorld.h"

namespace Halvren::Mobrush::Characters {
namespace {

// The level is chosen but not made ready, so each test decides when the counts come into being.
// The listener is added before that, so `heard` would also show any announcement made by the reset
// itself.
class UnitCountProviderTest : public ::testing::Test {
protected:
    UnitCountProviderTest() {
        world.UseLevel(4);
        world.container->BindInterfacesTo<UnitCountProvider, IUnitCountProvider>().AsSingle();
        world.container->Start();
        counts = world.container->Resolve<IUnitCountProvider>();
        // A change is recorded as crowd and signed amount, so a loss of four players reads "player
        // -4".
        counts->OnAmountChanged().Add([this](const CharacterPtr& c, std::int32_t amount) {
            heard.push_back(std::string(c->Type() == CharacterType::Player ? "player " : "bot ") + std::to_string(amount));
        });
    }
    CharacterPtr player() const { return world.levels->level->Player(); }
    CharacterPtr bot() const { return world.levels->level->Bot(); }

    Testing::GameplayWorld world;
    std::shared_ptr<IUnitCountProvider> counts;
    std::vector<std::string> heard;
};

TEST_F(UnitCountProviderTest, HasNoCountsBeforeTheFirstLevelIsReady) {
    EXPECT_THROW(counts->GetByType(CharacterType::Player), std::logic_error);
    EXPECT_THROW(counts->Take(player(), 1), std::logic_error);
    EXPECT_THROW(counts->Add(bot(), 1), std::logic_error);
    EXPECT_THROW(counts->TakeAllFor(bot()), std::logic_error);
    // Cleaning up before any level is allowed, but it does not create the counts: the read after
    // it still throws instead of returning 0.
    counts->CleanUp();
    EXPECT_THROW(counts->GetByType(CharacterType::Bot), std::logic_error);
    EXPECT_TRUE(heard.empty());
}

TEST_F(UnitCountProviderTest, ReadyLevelSetsBothCrowdsToTheInitialUnitsOfTheCurrentLevel) {
    world.ReadyLevel();
    EXPECT_EQ(counts->GetByType(CharacterType::Player), 4);
    EXPECT_EQ(counts->GetByType(CharacterType::Bot), 4);
    // This raises the count to 7, so the 9 below shows that a ready level replaces the count and
    // does not add to it.
    counts->Add(player(), 3);
    world.UseLevel(9);
    world.ReadyLevel();
    EXPECT_EQ(counts->GetByType(CharacterType::Player), 9);
    // Only the Add is heard; neither of the two resets is announced.
    EXPECT_EQ(heard, std::vector<std::string>{"player 3"});
}

TEST_F(UnitCountProviderTest, TakeIsClampedAndAnnouncesWhatWasTakenEvenNothing) {
    world.ReadyLevel();
    // Only 4 are there, so 4 are taken and -4 is announced, not -10. The takes that follow find
    // nothing to take and still announce 0.
    counts->Take(player(), 10);
    counts->Take(player(), 0);
    counts->Take(player(), 2);
    // A negative take counts as taking nothing; it must not turn into an add, so the bot stays at
    // 4.
    counts->Take(bot(), -5);
    EXPECT_EQ(counts->GetByType(CharacterType::Player), 0);
    EXPECT_EQ(counts->GetByType(CharacterType::Bot), 4);
    EXPECT_EQ(heard, (std::vector<std::string>{"player -4", "player 0", "player 0", "bot 0"}));
}

TEST_F(UnitCountProviderTest, AddIsNotClampedAndTakeAllAnnouncesThePreviousCount) {
    world.ReadyLevel();
    counts->Add(bot(), 5);
    // 4 - 6 = -2: a negative add goes below zero, unlike a take, and is announced in full as -6.
    counts->Add(player(), -6);
    // The bot has 4 + 5 = 9 by now, so the announced change is -9 and the count ends at 0.
    counts->TakeAllFor(bot());
    EXPECT_EQ(counts->GetByType(CharacterType::Player), -2);
    EXPECT_EQ(counts->GetByType(CharacterType::Bot), 0);
    EXPECT_EQ(heard, (std::vector<std::string>{"bot 5", "player -6", "bot -9"}));
}

TEST_F(UnitCountProviderTest, AddSaturatesAtTheLargestCountInsteadOfWrapping) {
    world.ReadyLevel();
    // 4 + 2147483647 does not fit in 32 bits. The count stops at the largest value, and the change
    // announced is what was really added: 2147483647 - 4 = 2147483643.
    counts->Add(player(), 2147483647);
    EXPECT_EQ(counts->GetByType(CharacterType::Player), 2147483647);
    EXPECT_EQ(heard.back(), "player 2147483643");
}

TEST_F(UnitCountProviderTest, CleanUpZeroesBothWithoutTellingAnyone) {
    world.ReadyLevel();
    // Both counts go from 4 to 0, but no listener may take this for a loss of units.
    counts->CleanUp();
    EXPECT_EQ(counts->GetByType(CharacterType::Player), 0);
    EXPECT_EQ(counts->GetByType(CharacterType::Bot), 0);
    EXPECT_TRUE(heard.empty());
}

TEST_F(UnitCountProviderTest, ListenersHearEveryChangeInTheOrderTheySubscribed) {
    world.ReadyLevel();
    std::vector<std::string> order;
    // Add returns a handle, which is what Remove needs later to find this listener.
    const auto second = counts->OnAmountChanged().Add([&](const CharacterPtr&, std::int32_t) { order.push_back("second"); });
    counts->OnAmountChanged().Add([&](const CharacterPtr&, std::int32_t) { order.push_back("third"); });
    counts->Take(bot(), 1);
    counts->OnAmountChanged().Remove(second);
    counts->Take(bot(), 1);
    EXPECT_EQ(heard.size(), 2u);
    // The first take reaches both listeners in order; the second, after the removal, reaches only
    // the third. The fixture's own listener hears both takes, hence the two entries in `heard`.
    EXPECT_EQ(order, (std::vector<std::string>{"second", "third", "third"}));
}

}  // namespace
}  // namespace Halvren::Mobrush::Characters
