// Placing choices: the first gate with a free slot of the choice's kind on its target's lane,
// gates closed by a crowd passing, nothing placed without a free gate, a new list per level.
#include "src/gameplay/assembly/GateProvider.h"

#include <gtest/gtest.h>

#include "src/gameplay/makers/ChoiceMaker.h"
#include "src/gameplay/panel/ChoiceView.h"
#include "tests/src/gameplay/support/AreaFixture.h"

namespace Halvren::Mobrush::Assembly {
namespace {

using Choices::Choice;
using Choices::Operation;

// Sends choices through the two choice makers and reads back which gate slot took them. Prepare
// binds one maker for each side, places an area with the wanted gates, starts the level and keeps
// the makers and the gate provider. A positive choice goes to its maker's own lane and a negative
// one to the opponent's, so a test often makes a choice on one side and reads the slot on the
// other.
class GateProviderTest : public ::testing::Test {
protected:
    // The area has to be placed before StartLevel, because the provider takes its list of gates at
    // a level's start.
    void Prepare(const Testing::AreaLayout& layout, int units = 10) {
        Testing::BindCrowds(world);
        areas = Testing::BindAssembly(world);
        auto& c = *world.container;
        c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Player).To<Makers::PlayerChoiceMaker>().AsSingle();
        c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Bot).To<Makers::BotChoiceMaker>().AsSingle();
        world.UseLevel(units);
        c.Start();
        level = &Testing::PlaceArea(world, *areas, layout);
        world.harness.RunFrames(1);
        world.StartLevel();
        player = c.Resolve<Makers::IChoiceMaker>(CharacterType::Player);
        bot = c.Resolve<Makers::IChoiceMaker>(CharacterType::Bot);
        gates = c.Resolve<GateProvider>();
    }
    static Choices::ChoicePtr Make(Operation operation, int number) { return std::make_shared<Choice>(operation, number); }
    // A gate has four slots, a positive and a negative one for each lane. An index past the last
    // gate throws from at() instead of reading out of bounds.
    Gates::BoosterView& Slot(int gate, CharacterType lane, bool positive) {
        auto& view = *gates->GateViews().at(static_cast<std::size_t>(gate));
        auto& pair = lane == CharacterType::Player ? *view.playerBoosterPair : *view.botBoosterPair;
        return positive ? *pair.positiveBooster : *pair.negativeBooster;
    }
    std::string Label(int gate, CharacterType lane, bool positive) { return Slot(gate, lane, positive).boosterUI->value->text(); }

    Testing::GameplayWorld world;
    Eng::Ref<LevelBased::TemplateLevelParent> areas;
    MobrushLevel* level = nullptr;
    std::shared_ptr<Makers::IChoiceMaker> player, bot;
    std::shared_ptr<GateProvider> gates;
};

TEST_F(GateProviderTest, ThreePositiveChoicesFillThePlayersLaneGateByGate) {
    Prepare(Testing::WithGates({30, 40, 50}));
    ASSERT_EQ(gates->GateViews().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gates->GateViews()[i]->gate()->Id(), i);
    // Plus and Multiply are positive and fill the player's lane, while Divide is negative and goes
    // to the bot's. So +5, X3 and +7 take gates 0, 1 and 2, and the division between them takes
    // the bot's gate 0 without using up a positive slot.
    player->MakeChoice(Make(Operation::Plus, 5));
    player->MakeChoice(Make(Operation::Divide, 2));
    player->MakeChoice(Make(Operation::Multiply, 3));
    player->MakeChoice(Make(Operation::Plus, 7));
    EXPECT_EQ(Label(0, CharacterType::Player, true), "+5");
    EXPECT_EQ(Label(1, CharacterType::Player, true), "X3");
    EXPECT_EQ(Label(2, CharacterType::Player, true), "+7");
    // The literal is in two pieces because a hex escape takes in every hex digit that follows it;
    // written as one, the 2 would become part of the escape.
    EXPECT_EQ(Label(0, CharacterType::Bot, false), "\xC3\xB7" "2");
    EXPECT_EQ(Slot(0, CharacterType::Bot, false).Value(), 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Label(i, CharacterType::Player, false), "-5");  // the template's
    // Just one negative choice was made, so the bot's slot at the second gate still shows the
    // template's value.
    EXPECT_EQ(Label(1, CharacterType::Bot, false), "-5");
}

TEST_F(GateProviderTest, PassingAGateClosesItForBothSidesButTheOtherLaneStillApplies) {
    Testing::AreaLayout layout = Testing::WithGates({3, 30});
    layout.gates[0].botPositive = {Operation::Plus, 2};
    layout.gates[0].botNegative = {Operation::Subtract, 1};
    Prepare(layout);
    // Only the player's crowd runs: it passes gate 0 while the bot stands.
    level->Bot()->characterMovement->Stop();
    // The plus 1 is a probe for IsAvailable and is never placed; the answer turns false once the
    // player's crowd has passed.
    ASSERT_TRUE(world.harness.RunUntil([&] { return !gates->GateViews()[0]->gate()->IsAvailable(*Make(Operation::Plus, 1)); }, 300));
    auto choice = Make(Operation::Multiply, 2);
    bot->MakeChoice(choice);
    // Gate 0 is closed for the bot as well, though its own crowd has not got there, so X2 goes on
    // to gate 1 and gate 0 keeps its +2.
    EXPECT_EQ(Label(1, CharacterType::Bot, true), "X2");
    EXPECT_EQ(Label(0, CharacterType::Bot, true), "+2");
    // The bot's pair at gate 0 still applies its slots when the bot gets there.
    auto counts = world.container->Resolve<Characters::IUnitCountProvider>();
    level->Bot()->characterMovement->ResumeMove();
    ASSERT_TRUE(world.harness.RunUntil([&] { return counts->GetByType(CharacterType::Bot) != 10; }, 300));
    // 10 + 2 - 1 = 11. The wait ends at the first count other than 10, so both slots have to apply
    // between two of its checks; the +2 alone would show 12.
    EXPECT_EQ(counts->GetByType(CharacterType::Bot), 11);
}

TEST_F(GateProviderTest, AChoiceWithoutAFreeGateIsDroppedButTheButtonIsUsedAllTheSame) {
    Prepare(Testing::WithGates({30}));
    // Takes the one positive slot that the player's lane has.
    player->MakeChoice(Make(Operation::Plus, 5));
    // The second positive choice of the player finds no free gate.
    Eng::GameObject& buttonObject = Eng::GameObject::Create("Choice");
    // Stays inactive until the button reference is set and the view is injected, so activation
    // finds both in place.
    buttonObject.SetActive(false);
    auto& button = buttonObject.AddComponent<Eng::Button>();
    auto& view = buttonObject.AddComponent<Panel::ChoiceView>();
    view.choiceButton = button;
    world.container->InjectGameObject(buttonObject);
    buttonObject.SetActive(true);
    view.Init(Make(Operation::Multiply, 3));
    button.Press();
    EXPECT_TRUE(view.IsUsed());
    EXPECT_FALSE(button.interactable());
    EXPECT_EQ(Label(0, CharacterType::Player, true), "+5");
}

TEST_F(GateProviderTest, ATutorialSlotIsTakenThoughItShowsItsTemplate) {
    Testing::AreaLayout layout = Testing::WithGates({30, 40});
    // The +5 made below takes this slot, but the slot goes on showing its own +9. The X2 therefore
    // lands at gate 1; had the +5 passed over gate 0, it would stand at gate 1 instead.
    layout.gates[0].playerPositive = {Operation::Plus, 9, true};
    Prepare(layout);
    player->MakeChoice(Make(Operation::Plus, 5));
    player->MakeChoice(Make(Operation::Multiply, 2));
    EXPECT_EQ(Slot(0, CharacterType::Player, true).Value(), 9);
    EXPECT_EQ(Slot(0, CharacterType::Player, true).Operation(), Operation::Plus);
    EXPECT_EQ(Label(1, CharacterType::Player, true), "X2");
}

TEST_F(GateProviderTest, EveryLevelStartTakesTheGatesAnewWithEmptyLanes) {
    Prepare(Testing::WithGates({30, 40}));
    player->MakeChoice(Make(Operation::Plus, 5));
    bot->MakeChoice(Make(Operation::Subtract, 3));
    // Starts again with the same area. The lanes count as empty, so +6 overwrites the +5 at gate 0
    // instead of moving on to gate 1, and the bot's -4 takes the player's negative slot there.
    world.StartLevel();
    player->MakeChoice(Make(Operation::Plus, 6));
    bot->MakeChoice(Make(Operation::Subtract, 4));
    EXPECT_EQ(Label(0, CharacterType::Player, true), "+6");
    EXPECT_EQ(Label(0, CharacterType::Player, false), "-4");
    // Still 2 and not 4, because the list is replaced at a start and not added to.
    EXPECT_EQ(gates->GateViews().size(), 2u);
}

}  // namespace
}  // namespace Halvren::Mobrush::Assembly
