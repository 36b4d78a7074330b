// The gameplay's content as shipped: its settings assets, its templates, and a short track
// built from them played through: crowds, a gate, the finish and the fight.
#include "content/gameplay/GameplayContent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "content/levels/AreaTemplates.h"
#include "engine/ui/WorldText.h"
#include "src/gameplay/choices/ChoicePairProvider.h"
#include "src/gameplay/choices/ChooseGenerator.h"
#include "src/gameplay/fights/DeathSpot.h"
#include "src/gameplay/makers/BotDecisionTimer.h"
#include "src/gameplay/makers/ChoiceMaker.h"
#include "tests/src/gameplay/support/AreaFixture.h"
#include "sdk/haptics/RecordingHaptics.h"
#include "tests/src/gameplay/support/PanelFixture.h"

namespace Mobrush::Content::Gameplay {
namespace {

using namespace Halvren::Mobrush;
namespace LevelBased = Halvren::LevelBased;
using Choices::Operation;

// Loads the shipped settings, templates and area descriptions and checks them against the expected
// values, then plays or presses what is built from them. The fixture binds the gameplay into a
// test world, starts the container and points the resources at the real assets. Tests that need a
// track choose a level first, place gates and a finish, and start the run; others build a whole
// area or the choice panel. Events gather by name in the world's fired list, which is counted
// here, while unit counts come from the container, so a fight is judged by both.
std::size_t Times(const std::vector<std::string>& fired, const std::string& name) {
    return static_cast<std::size_t>(std::count(fired.begin(), fired.end(), name));
}

// Everything of the gameplay bound as the gameplay module binds it, over the shipped assets.
class GameplayContentTest : public ::testing::Test {
protected:
    // The bindings are all made before the container starts. The two choice makers share one
    // interface and differ by their character type id, which is how a test later resolves the
    // player's one.
    GameplayContentTest() {
        Testing::BindCrowds(world);
        areas = Testing::BindAssembly(world);
        world.CopyShippedSettings("OperationSettingsData");
        auto& c = *world.container;
        c.BindInterfacesAndSelfTo<Choices::OperationSettings>().AsSingle();
        c.Bind<Choices::RandomChoiceFactory>().AsSingle();
        c.BindInterfacesAndSelfTo<Choices::ChoicePairProvider, Choices::IChoicePairProvider>().AsSingle();
        c.Bind<Choices::IChooseGenerator>().To<Choices::ChooseGenerator>().AsSingle();
        c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Player).To<Makers::PlayerChoiceMaker>().AsSingle();
        c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Bot).To<Makers::BotChoiceMaker>().AsSingle();
        Testing::BindTapSounds(world);
        c.Start();
        Testing::StopPlayOnEnding(world);
        // The shipped assets, as the game loads them.
        Eng::Resources::SetRoot(world.harness.engine().assetsDir());
    }

    // A track of gates at the given z, then the finish, built with the area builders.
    Assembly::MobrushLevel& PlaceTrack(const std::vector<std::pair<float, GateContent>>& gates, float finishZ) {
        // Each pair is split into two lists that are matched by index, so a z and its content must
        // be pushed together. The level is not chosen here: the caller has to call UseLevel before
        // placing a track. The single frame at the end lets the new components start.
        Testing::AreaLayout layout;
        for (const auto& [z, content] : gates) {
            layout.gateZ.push_back(z);
            layout.gates.push_back(content);
        }
        layout.finishZ = finishZ;
        Assembly::MobrushLevel& level = Testing::PlaceArea(world, *areas, layout);
        world.harness.RunFrames(1);
        return level;
    }
    template <class T>
    std::vector<T*> Find() {
        // The pointers belong to the active scene and may go stale once more frames run, so look
        // them up again instead of keeping them.
        return world.harness.engine().scenes().activeScene()->FindComponents<T>();
    }
    int Count(CharacterType type) { return world.container->Resolve<Characters::IUnitCountProvider>()->GetByType(type); }

    Testing::GameplayWorld world;
    // Filled in the constructor and dereferenced whenever a track is placed.
    Eng::Ref<LevelBased::TemplateLevelParent> areas;
};

TEST_F(GameplayContentTest, ShippedSettingsHoldTheRangesColoursTemplatesAndTimerOfTheDesign) {
    const auto ranges = world.container->Resolve<Choices::OperationSettings>()->Data();
    ASSERT_NE(ranges, nullptr);
    // The factory is built directly on the resolved settings, so the ranges below come from the
    // shipped asset.
    Choices::RandomChoiceFactory factory(world.container->Resolve<Choices::OperationSettings>());
    EXPECT_EQ(factory.GetRange(Operation::Plus), std::make_pair(5, 21));
    EXPECT_EQ(factory.GetRange(Operation::Multiply), std::make_pair(2, 4));
    EXPECT_EQ(factory.GetRange(Operation::Subtract), std::make_pair(5, 21));
    EXPECT_EQ(factory.GetRange(Operation::Divide), std::make_pair(2, 4));
    auto colours = world.container->Resolve<Characters::IColorUnitProvider>();
    EXPECT_EQ(colours->GetColorFor(CharacterType::Player), Eng::Color(0.20f, 0.45f, 1.00f, 1.0f));
    EXPECT_EQ(colours->GetColorFor(CharacterType::Bot), Eng::Color(0.95f, 0.25f, 0.25f, 1.0f));
    auto templates = world.container->Resolve<Characters::TemplateSettings>();
    // Just the template paths are compared, so this test spawns no crowd or unit.
    EXPECT_EQ(templates->PlayerTemplate().path(), kPlayerCrowd);
    EXPECT_EQ(templates->BotTemplate().path(), kBotCrowd);
    EXPECT_EQ(templates->PlayerUnitTemplate().path(), kPlayerUnit);
    EXPECT_EQ(templates->BotUnitTemplate().path(), kBotUnit);
    Makers::BotDecisionTimer& decisions = AddBotDecisionTimer(Eng::GameObject::Create("Game"));
    EXPECT_FLOAT_EQ(decisions.timer->maxTime, 1.0f);
    EXPECT_FLOAT_EQ(decisions.timer->randomPercent, 0.5f);
}

TEST_F(GameplayContentTest, TheLayerMatrixLetsEachHitTriggerMeetOnlyTheOtherCrowd) {
    const int player = Eng::Layers::NameToLayer("PlayerHitTrigger");
    const int bot = Eng::Layers::NameToLayer("BotBitTrigger");
    const int crowd = Eng::Layers::NameToLayer("Crowd");
    const int unit = Eng::Layers::NameToLayer("Unit");
    // A failed lookup must stop the test here, before a negative number is used as a layer in the
    // matrix.
    ASSERT_GE(player, 0);
    ASSERT_GE(bot, 0);
    for (int other = 0; other < Eng::Layers::kCount; ++other) {
        // Comparing two booleans checks both directions at once: the pair that should meet must
        // not be ignored, and each other layer must be. For the player's trigger, the bot's layer
        // has to give true and every remaining one false. The crowd layer meets just layer 0, and
        // units meet just units.
        EXPECT_EQ(!Eng::PhysicsSettings::GetIgnoreLayerCollision(player, other), other == bot) << other;
        EXPECT_EQ(!Eng::PhysicsSettings::GetIgnoreLayerCollision(bot, other), other == player) << other;
        EXPECT_EQ(!Eng::PhysicsSettings::GetIgnoreLayerCollision(crowd, other), other == 0) << other;
        EXPECT_EQ(!Eng::PhysicsSettings::GetIgnoreLayerCollision(unit, other), other == unit) << other;
    }
}

TEST_F(GameplayContentTest, AShortTrackPlaysThroughAGateAndTheFinishToTheFight) {
    // The level sets the 12 units each crowd begins with, so it comes before the track that spawns
    // them.
    world.UseLevel(12);
    GateContent gate;
    gate.playerPositive = {Operation::Plus, 8};
    gate.playerNegative = {Operation::Subtract, 5};
    gate.botPositive = {Operation::Plus, 5};
    // The order of a lane's two slots matters: 12 + 5 = 17, halved and cut to 8, whereas dividing
    // first would leave 12 / 2 + 5 = 11.
    gate.botNegative = {Operation::Divide, 2};
    Assembly::MobrushLevel& level = PlaceTrack({{4.0f, gate}}, 9.0f);
    ASSERT_EQ(level.Player()->Units().size(), 12u);
    EXPECT_EQ(level.Player()->Units().front()->MaterialColor(), Eng::Color(0.20f, 0.45f, 1.00f, 1.0f));
    world.StartLevel();
    // The player's lane: 12 + 8 - 5 = 15; the bot's: (12 + 5) / 2 = 8.
    ASSERT_TRUE(world.harness.RunUntil([&] { return Count(CharacterType::Bot) == 8; }, 400));
    // The wait above ends on the bot's count alone, so this also requires the player's crowd to be
    // through its slots by that frame.
    EXPECT_EQ(Count(CharacterType::Player), 15);
    EXPECT_EQ(level.Player()->Units().size(), 15u);
    EXPECT_FALSE(Find<Fights::DeathSpot>().empty());  // the units a gate took left stains
    ASSERT_TRUE(world.harness.RunUntil([&] { return Times(world.fired, "LevelCompleting") > 0; }, 2500));
    EXPECT_EQ(Count(CharacterType::Bot), 0);
    // The fight takes units one for one: 15 against 8 leaves 15 - 8 = 7 for the player and none
    // for the bot.
    EXPECT_EQ(Count(CharacterType::Player), 7);
    EXPECT_GE(Times(world.fired, "LevelFinish"), 2u);
    EXPECT_EQ(Times(world.fired, "LevelFailing"), 0u);
    // Labels over each crowd show its count.
    const auto* label = level.Player()->gameObject().GetComponent<Characters::UnitCounter>()->counter.Get();
    // The label must have followed the count down through the fight, from 15 after the gate to 7.
    EXPECT_EQ(label->text(), "7");
}

// What every area template gets: the builders fit the named places of an area built from its
// shipped description, keeping its panels, labels and end points.
TEST_F(GameplayContentTest, TheBuildersFitTheGatesAndFinishOfAnAreaBuiltFromItsDescription) {
    Eng::GameObject& root = Eng::GameObject::Create("area_02");
    // The root stays inactive while it is built and fitted, and is switched on after the injection
    // below, so that its components wake with their dependencies in place.
    root.SetActive(false);
    const auto text = Eng::Resources::LoadText("Levels/Generated/area_02");
    ASSERT_TRUE(text);
    // The description is shared as a constant because the area is built from it and the checks
    // below read the expected values from the same object.
    auto description = std::make_shared<const LevelBased::AreaDescription>(
        LevelBased::AreaDescription::Parse(*text, "Levels/Generated/area_02.json", "area_02"));
    Mobrush::Content::BuildArea(root, description);
    // The layout is put on the root by BuildArea, so neither this line nor the fitting can come
    // earlier.
    const auto& layout = *root.GetComponent<LevelBased::AreaLayout>();
    Assembly::MobrushLevel& level = FitLevelArea(root);
    const auto places = layout.Gates();
    // Places and described gates are matched by index from here on, so their numbers have to agree
    // first.
    ASSERT_EQ(places.size(), description->gates.size());
    ASSERT_NE(layout.Finish()->GetComponent<Assembly::FinishScene>(), nullptr);
    Assembly::FinishScene& finish = *layout.Finish()->GetComponent<Assembly::FinishScene>();
    world.container->InjectGameObject(root);
    root.SetActive(true);

    EXPECT_EQ(level.playerPlaceholder->gameObject().name(), "PlayerPlaceholder");
    ASSERT_EQ(level.GateContainer->GateViews.size(), places.size());
    // Addresses are compared: the gate view must sit on the area's own named place, in the same
    // order, and not on a new object beside it.
    EXPECT_EQ(&level.GateContainer->GateViews[1]->gameObject(), places[1]);
    Gates::BoosterView& first = *level.GateContainer->GateViews[0]->botBoosterPair->negativeBooster;
    EXPECT_EQ(first.Value(), description->gates[0].bot.negative.value);
    // The label has to be a direct child of the slot. With the count of one below, this shows that
    // fitting reused the painted label and added no second.
    EXPECT_EQ(first.boosterUI->value->gameObject().transform().parent(), &first.transform());
    EXPECT_EQ(first.gameObject().GetComponentsInChildren<Eng::WorldText>().size(), 1u);  // the area's own label
    EXPECT_EQ(finish.playerTarget.Get(), &layout.PlayerEndPoint()->transform());
    EXPECT_EQ(finish.botTarget.Get(), &layout.BotEndPoint()->transform());
}

TEST_F(GameplayContentTest, GateSlotsShowTheirTemplateContentUntilAChoiceIsWritten) {
    world.UseLevel(5);
    GateContent gate;
    gate.playerPositive = {Operation::Multiply, 2};
    // The third value marks the slot as a tutorial one, which keeps its content when a choice is
    // placed on it.
    gate.botNegative = {Operation::Divide, 3, true};
    // No frame runs after the level starts, so both crowds are still short of the gates and any
    // change in the labels comes from the choices alone.
    Assembly::MobrushLevel& level = PlaceTrack({{20.0f, gate}, {30.0f, GateContent{}}}, 40.0f);
    world.StartLevel();
    Gates::GateView& first = *level.GateContainer->GateViews.front();
    EXPECT_EQ(first.playerBoosterPair->positiveBooster->boosterUI->value->text(), "X2");
    EXPECT_TRUE(first.playerBoosterPair->positiveBooster->boosterUI->scaleAnimation->pulsing());
    EXPECT_TRUE(first.botBoosterPair->negativeBooster->boosterUI->negative->activeSelf());
    auto player = world.container->Resolve<Makers::IChoiceMaker>(CharacterType::Player);
    // The positive choice goes to the player's lane, where "X2" becomes "+9"; the subtraction that
    // follows goes to the bot's lane.
    player->MakeChoice(std::make_shared<Choices::Choice>(Operation::Plus, 9));
    player->MakeChoice(std::make_shared<Choices::Choice>(Operation::Subtract, 6));
    EXPECT_EQ(first.playerBoosterPair->positiveBooster->boosterUI->value->text(), "+9");
    EXPECT_FALSE(first.playerBoosterPair->positiveBooster->boosterUI->scaleAnimation->pulsing());
    // The tutorial slot kept its content; the negative choice took it all the same.
    EXPECT_EQ(first.botBoosterPair->negativeBooster->boosterUI->value->text(), "\xC3\xB7" "3");
    // The second gate still reads "-5", not "-6": the kept slot of the first gate used up the
    // subtraction, which did not pass on to the next gate.
    Gates::GateView& second = *level.GateContainer->GateViews.back();
    EXPECT_EQ(second.botBoosterPair->negativeBooster->boosterUI->value->text(), "-5");
}

TEST_F(GameplayContentTest, TheChoicePanelShowsTheLevelsPairsOnItsTwoSpots) {
    world.UseLevel(10, 2);
    world.StartLevel();
    // Set before the panel is built and switched on, so the tutorial already counts as watched
    // when its components start.
    Eng::Preferences::SetString("local:TutorialWatched", "True");
    Panel::ChoicesPanelView& panel = Testing::BuildPanel(world);
    panel.gameObject().parent()->SetActive(true);
    // Positions are read after 60 frames, which gives the panel time to come to rest.
    world.harness.RunFrames(60);
    ASSERT_EQ(panel.ChoicePairViews.size(), 2u);
    const Eng::Vec2 left = Eng::GetRectTransform(panel.ChoicePairViews[0]->gameObject())->anchoredPosition();
    const Eng::Vec2 right = Eng::GetRectTransform(panel.ChoicePairViews[1]->gameObject())->anchoredPosition();
    EXPECT_NEAR(left.x, 250.0f, 0.5f);
    EXPECT_NEAR(left.y, -150.0f, 0.5f);
    EXPECT_NEAR(right.x, 925.0f, 0.5f);
    EXPECT_NEAR(Eng::GetRectTransform(panel.gameObject())->anchoredPosition().y, 200.0f, 0.01f);
    // The card centres sit symmetrically on the 1080 wide screen.
    const float a = panel.ChoicePairViews[0]->transform().position().x;
    const float b = panel.ChoicePairViews[1]->transform().position().x;
    EXPECT_NEAR((a + b) * 0.5f, 540.0f, 0.5f);
    // The expected text is made from the card's own choice, so the test depends on no particular
    // draw. A card puts a space between sign and number, where a gate slot writes them together as
    // in "+9".
    const auto& choice = *panel.ChoicePairViews[0]->PositiveChoice->choice();
    EXPECT_EQ(panel.ChoicePairViews[0]->PositiveChoice->choiceText->text(),
              Panel::ChoiceView::GetSign(choice.Operation()) + " " + std::to_string(choice.Number()));
}

// A finger on a choice card feels the tap, once per use of the button.
TEST_F(GameplayContentTest, AChoiceButtonTapsWithTheGamesSoundAndHaptic) {
    world.UseLevel(10, 2);
    world.StartLevel();
    Eng::Preferences::SetString("local:TutorialWatched", "True");
    Panel::ChoicesPanelView& panel = Testing::BuildPanel(world);
    panel.gameObject().parent()->SetActive(true);
    world.harness.RunFrames(60);
    ASSERT_EQ(panel.ChoicePairViews.size(), 2u);
    auto& haptics = *world.container->Resolve<Sdk::Haptics::RecordingHaptics>();
    // The tap's haptic comes with its sound (GameSounds.Tap plays both); the fixture's
    // resources hold no clips, so the haptic is what shows.
    const std::size_t hapticsBefore = haptics.callCount();
    Eng::Button& button = *panel.ChoicePairViews[0]->PositiveChoice->choiceButton;
    button.Press();
    // The count is compared with the one taken before the press, so calls recorded during setup do
    // not matter. No frame runs in between: the haptic must come from the press itself.
    EXPECT_EQ(haptics.callCount(), hapticsBefore + 1);
    // A used button takes no more taps, so it makes no more sound.
    button.Press();
    EXPECT_EQ(haptics.callCount(), hapticsBefore + 1);
}

}  // namespace
}  // namespace Mobrush::Content::Gameplay
