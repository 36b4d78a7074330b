// Passing a gate: the first crowd in gets both slots of the lane's pair, positive first, once;
// the gate then takes no more choices.
#include "src/gameplay/gates/BoosterPair.h"

#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/src/gameplay/support/CrowdFixture.h"
#include "tests/src/gameplay/support/GateFixture.h"

namespace Halvren::Mobrush::Gates {
namespace {

using Choices::Operation;

// Sends crowds through a placed gate and follows the counts of both sides. The tests set the
// content of the player's lane, spawn crowds in front of the gate, start the level and let them
// run into it. The last two tests leave the crowds out and write choices straight into a slot to
// see its look, label and pulse.
class BoosterPairTest : public ::testing::Test {
protected:
    BoosterPairTest() {
        Testing::BindCrowds(world);
        Testing::BindGates(world);
        world.UseLevel(10);
        world.container->Start();
        world.ReadyLevel();
        counts = world.container->Resolve<Characters::IUnitCountProvider>();
        // Keeps the new count after each change, separately for each crowd, so the order in which
        // a lane's slots are applied can be read from the list. It is added after ReadyLevel,
        // which keeps the starting counts out.
        counts->OnAmountChanged().Add([this](const Characters::CharacterPtr& who, std::int32_t) {
            (who->Type() == CharacterType::Player ? playerCounts : botCounts).push_back(counts->GetByType(who->Type()));
        });
    }

    Testing::GameplayWorld world;
    std::shared_ptr<Characters::IUnitCountProvider> counts;
    std::vector<int> playerCounts, botCounts;
};

TEST_F(BoosterPairTest, PassingPlusFiveAndDivideByTwoTakesACrowdOfTenToFifteenThenSeven) {
    Testing::GateContent content;
    // Fills the two slots of the player's lane; the bot's lane keeps the content of the template.
    content.playerPositive = {Operation::Plus, 5};
    content.playerNegative = {Operation::Divide, 2};
    GateView& gate = Testing::PlaceGate(3.0f, content);
    // Ten units to match the ten the level counts, so that the number of visible units can be
    // compared with the count afterwards.
    auto player = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 10);
    auto bot = Testing::SpawnCrowd(world, world.levels->level->Bot(), {2, 0, 0}, 10);
    world.harness.RunFrames(1);
    world.StartLevel();
    // Stops at the first change, yet both values are expected just below: the two slots are
    // applied in the same frame. 10 + 5 = 15, then 15 / 2 = 7.
    ASSERT_TRUE(world.harness.RunUntil([&] { return !playerCounts.empty(); }, 200));
    EXPECT_EQ(playerCounts, (std::vector<int>{15, 7}));
    EXPECT_EQ(player->Units().size(), 7u);
    // The whole gate is closed, and the pair's trigger is off for the rest of the level.
    for (auto target : {CharacterType::Player, CharacterType::Bot})
        for (auto op : {Operation::Plus, Operation::Divide}) {
            Choices::Choice choice(op, 1);
            // The target is set directly, with no chooser involved, so each crowd can be asked
            // about each operation.
            choice.SetTargetCharacterType(target);
            EXPECT_FALSE(gate.gate()->IsAvailable(choice));
        }
    EXPECT_FALSE(gate.playerBoosterPair->triggerSource->gameObject().activeSelf());
    // The bot's lane still applies its own (template) slots when the bot passes.
    world.harness.RunFrames(50);
    // Closing the gate to new choices does not stop the other lane: the bot goes from 10 to 15 and
    // back to 10, while the player's list gains nothing.
    EXPECT_EQ(botCounts, (std::vector<int>{15, 10}));
    EXPECT_EQ(playerCounts.size(), 2u);
}

TEST_F(BoosterPairTest, APairAppliesToWhicheverCrowdEntersFirstAndOnlyOnce) {
    Testing::GateContent content;
    content.playerPositive = {Operation::Plus, 4};
    content.playerNegative = {Operation::Subtract, 1};
    Testing::PlaceGate(3.0f, content);
    // The bot's crowd runs down the player's lane, the player's crowd behind it.
    auto bot = Testing::SpawnCrowd(world, world.levels->level->Bot(), {-2, 0, 1}, 10);
    // Both crowds stand in the lane at x = -2 with the gate at z = 3. The bot starts at z = 1 and
    // the player at z = -3, so the bot is sure to arrive first.
    auto player = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, -3}, 10);
    world.harness.RunFrames(1);
    world.StartLevel();
    world.harness.RunFrames(200);
    // The slots act on the crowd that enters, not on the one the lane was meant for: 10 + 4 = 14,
    // then 14 - 1 = 13. The player passes later and gets nothing.
    EXPECT_EQ(botCounts, (std::vector<int>{14, 13}));
    EXPECT_TRUE(playerCounts.empty());
}

TEST_F(BoosterPairTest, ACollidingBodyThatIsNoCrowdIsIgnored) {
    GateView& gate = Testing::PlaceGate(3.0f);
    Eng::GameObject& stray = Eng::GameObject::Create("stray");
    stray.transform().SetPosition({-2.0f, 0.0f, 2.0f});
    // Kinematic, so it moves only when the test places it.
    stray.AddComponent<Eng::Rigidbody>().SetIsKinematic(true);
    stray.AddComponent<Eng::SphereCollider>().SetIsTrigger(true);
    world.harness.RunFrames(2);
    // Takes the body from one side of the gate at z = 3 to the other, with frames run at both
    // places so that contacts can be reported.
    stray.transform().SetPosition({-2.0f, 0.0f, 4.0f});
    world.harness.RunFrames(2);
    // A trigger that is still active shows that the pair was not used up and remains open for a
    // real crowd.
    EXPECT_TRUE(gate.playerBoosterPair->triggerSource->gameObject().activeSelf());
    EXPECT_TRUE(playerCounts.empty());
    EXPECT_TRUE(botCounts.empty());
}

TEST_F(BoosterPairTest, AChoiceWrittenIntoASlotShowsItsLookAndLabelAndStopsThePulse) {
    Testing::GateContent content;
    content.playerPositive = {Operation::Multiply, 2};
    content.playerNegative = {Operation::Subtract, 3};
    GateView& gate = Testing::PlaceGate(3.0f, content);
    world.harness.RunFrames(1);
    BoosterView& slot = *gate.playerBoosterPair->negativeBooster;
    BoosterUI& ui = *slot.boosterUI;
    EXPECT_TRUE(ui.negative->activeSelf());  // the template's look when it started
    EXPECT_FALSE(ui.positive->activeSelf());
    EXPECT_EQ(ui.value->text(), "-3");
    // The pulse runs while a slot shows its template content and ends with the first choice
    // written into it.
    EXPECT_TRUE(ui.scaleAnimation->pulsing());

    // Divide is negative like the Subtract before it, so the label changes and the pulse stops,
    // but the look can stay.
    slot.UpdateBoosterView(Operation::Divide, 3);
    EXPECT_EQ(slot.Operation(), Operation::Divide);
    EXPECT_EQ(slot.Value(), 3);
    EXPECT_EQ(ui.value->text(), "\xC3\xB7" "3");
    EXPECT_FALSE(ui.scaleAnimation->pulsing());
    // The look follows the operation and not the slot: a Plus in the negative slot switches it to
    // the positive look.
    slot.UpdateBoosterView(Operation::Plus, 8);
    EXPECT_TRUE(ui.positive->activeSelf());
    EXPECT_FALSE(ui.negative->activeSelf());
    EXPECT_EQ(ui.value->text(), "+8");
}

TEST_F(BoosterPairTest, ATutorialSlotKeepsItsTemplateContent) {
    Testing::GateContent content;
    // The third value marks the slot as a tutorial slot.
    content.playerPositive = {Operation::Plus, 7, true};
    GateView& gate = Testing::PlaceGate(3.0f, content);
    world.harness.RunFrames(1);
    BoosterView& slot = *gate.playerBoosterPair->positiveBooster;
    // The write has no effect at all: operation, value and label stay as they were, and the pulse
    // goes on because no choice was taken in.
    slot.UpdateBoosterView(Operation::Multiply, 3);
    EXPECT_EQ(slot.Operation(), Operation::Plus);
    EXPECT_EQ(slot.Value(), 7);
    EXPECT_EQ(slot.boosterUI->value->text(), "+7");
    EXPECT_TRUE(slot.boosterUI->scaleAnimation->pulsing());
}

}  // namespace
}  // namespace Halvren::Mobrush::Gates
