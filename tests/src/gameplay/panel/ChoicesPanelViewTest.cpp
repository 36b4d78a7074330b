// The choice panel: the level's pairs side by side, a half-used pair kept, a used pair
// replaced by a new one with the two visible cards on the spots, one pair for the tutorial.
#include "src/gameplay/panel/ChoicesPanelView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Preferences.h"
#include "src/gameplay/choices/ChoicePairProvider.h"
#include "src/gameplay/makers/IChoiceMaker.h"
#include "tests/src/gameplay/support/PanelFixture.h"

namespace Halvren::Mobrush::Panel {
namespace {

// Builds the real choice panel over real choice services and swaps only the player's maker for
// this one, which keeps the choices that button presses deliver. The fixture starts the container
// and the level, and Open then stores the tutorial flag, builds the panel and shows it. Tests
// press buttons through Tap, look at the card list at once, and run frames before checking where
// cards came to rest. Spots come from ChoicePanelAnimator, so the expected positions follow its
// constants.
class Maker final : public Makers::IChoiceMaker {
public:
    void MakeChoice(const Choices::ChoicePtr& choice) override { made.push_back(choice); }
    std::vector<Choices::ChoicePtr> made;
};

constexpr Eng::Vec2 kLeft = ChoicePanelAnimator::kLeftSpot;
constexpr Eng::Vec2 kRight = ChoicePanelAnimator::kRightSpot;

// Half a unit of slack on each axis allows for a card that ends its move slightly off the spot.
void ExpectAt(const ChoicePairView& card, Eng::Vec2 spot) {
    const Eng::Vec2 at = Testing::Anchored(card);
    EXPECT_NEAR(at.x, spot.x, 0.5f);
    EXPECT_NEAR(at.y, spot.y, 0.5f);
}

class ChoicesPanelViewTest : public ::testing::Test {
protected:
    ChoicesPanelViewTest() {
        world.CopyShippedSettings("OperationSettingsData");
        auto& c = *world.container;
        c.BindInterfacesAndSelfTo<Choices::OperationSettings>().AsSingle();
        c.Bind<Choices::RandomChoiceFactory>().AsSingle();
        c.BindInterfacesAndSelfTo<Choices::ChoicePairProvider, Choices::IChoicePairProvider>().AsSingle();
        // The binding carries the player's identifier, so choices made on the panel arrive at this
        // recorder.
        c.Bind<Makers::IChoiceMaker>().WithId(CharacterType::Player).FromInstance(maker);
        Testing::BindTapSounds(world);
        world.UseLevel(10, 2);
        c.Start();
        world.StartLevel();
    }
    // Opens the panel as the game window does, the tutorial watched or not.
    ChoicesPanelView& Open(bool tutorialWatched) {
        // Stored before the panel is built and shown, since the flag decides whether it opens with
        // one tutorial pair or the level's pairs.
        Eng::Preferences::SetString("local:TutorialWatched", tutorialWatched ? "True" : "False");
        ChoicesPanelView& panel = Testing::BuildPanel(world);
        panel.gameObject().parent()->SetActive(true);
        world.harness.RunFrames(2);
        return panel;
    }
    // Goes through the button and not the view, so a button that is no longer interactable is
    // tested as a player would meet it.
    static void Tap(ChoiceView& choice) { choice.choiceButton->Press(); }

    Testing::GameplayWorld world;
    std::shared_ptr<Maker> maker = std::make_shared<Maker>();
};

TEST_F(ChoicesPanelViewTest, StartsWithTheLevelsPairsSideBySideOnTheSpots) {
    ChoicesPanelView& panel = Open(true);
    ASSERT_EQ(panel.ChoicePairViews.size(), 2u);
    // The provider is a single instance held by the container, so the list stays valid after the
    // temporary pointer from Resolve is gone.
    const auto& pairs = world.container->Resolve<Choices::IChoicePairProvider>()->GetChoicePairs();
    for (std::size_t i = 0; i < 2; ++i) {
        // Pointers are compared, so the card must hold the provider's own choice and not an equal
        // one.
        EXPECT_EQ(panel.ChoicePairViews[i]->PositiveChoice->choice(), pairs[i].PositiveChoice());
        EXPECT_EQ(panel.ChoicePairViews[i]->NegativeChoice->choice(), pairs[i].NegativeChoice());
    }
    ExpectAt(*panel.ChoicePairViews[0], kLeft);
    ExpectAt(*panel.ChoicePairViews[1], kRight);
}

TEST_F(ChoicesPanelViewTest, AHalfUsedPairStaysAndAUsedOneIsReplacedWithTheCardsOnTheSpots) {
    ChoicesPanelView& panel = Open(true);
    // Held as a Ref because the card is destroyed later; the Ref then tests false, where a plain
    // reference would dangle.
    Eng::Ref<ChoicePairView> used = panel.ChoicePairViews[0];
    Eng::Ref<ChoicePairView> kept = panel.ChoicePairViews[1];
    Tap(*used->PositiveChoice);
    // These 2 s are longer than a whole replacement takes, so an unchanged card was really kept
    // and is not just waiting its turn.
    world.harness.RunFrames(100);
    ASSERT_EQ(maker->made.size(), 1u);
    EXPECT_EQ(maker->made[0], used->PositiveChoice->choice());
    EXPECT_EQ(panel.ChoicePairViews[0], used);
    ExpectAt(*used, kLeft);
    EXPECT_TRUE(panel.horizontalLayoutGroup->enabled());

    // The second half completes the pair. No frames run before the checks that follow, so the new
    // list and the switched-off layout group must be in place when the press returns.
    Tap(*used->NegativeChoice);
    ASSERT_EQ(maker->made.size(), 2u);
    // The list is right spot first: the new card where the used one was, the kept one next.
    ASSERT_EQ(panel.ChoicePairViews.size(), 2u);
    Eng::Ref<ChoicePairView> fresh = panel.ChoicePairViews[0];
    EXPECT_NE(fresh, used);
    EXPECT_EQ(panel.ChoicePairViews[1], kept);
    EXPECT_FALSE(panel.horizontalLayoutGroup->enabled());
    EXPECT_FALSE(fresh->PositiveChoice->IsUsed());
    ASSERT_NE(fresh->choicePair(), nullptr);

    world.harness.RunFrames(80);  // the drop, then each card in turn: 1.5 s
    EXPECT_FALSE(used);
    // The kept card has moved from the right spot to the left although its index is still 1, so an
    // index in the list does not tell the side.
    ExpectAt(*kept, kLeft);
    ExpectAt(*fresh, kRight);
}

TEST_F(ChoicesPanelViewTest, UsingTheRightCardBringsANewOneToTheRightAndKeepsTheLeft) {
    ChoicesPanelView& panel = Open(true);
    Eng::Ref<ChoicePairView> left = panel.ChoicePairViews[0];
    Eng::Ref<ChoicePairView> used = panel.ChoicePairViews[1];
    // The negative half is pressed first here, so a pair counts as used whichever half comes
    // first.
    Tap(*used->NegativeChoice);
    Tap(*used->PositiveChoice);
    ASSERT_EQ(panel.ChoicePairViews.size(), 2u);
    // Here index 0 is the left card, unlike after a left card is used, because the untouched card
    // keeps both its index and its spot.
    EXPECT_EQ(panel.ChoicePairViews[0], left);
    Eng::Ref<ChoicePairView> fresh = panel.ChoicePairViews[1];
    world.harness.RunFrames(80);
    EXPECT_FALSE(used);
    ExpectAt(*left, kLeft);
    ExpectAt(*fresh, kRight);
    // And again, now with the new card at index 1.
    Tap(*fresh->PositiveChoice);
    // A second replacement shows that the first left the list and the spots in a state that can be
    // used again.
    Tap(*fresh->NegativeChoice);
    world.harness.RunFrames(80);
    EXPECT_FALSE(fresh);
    ExpectAt(*panel.ChoicePairViews[0], kLeft);
    ExpectAt(*panel.ChoicePairViews[1], kRight);
}

TEST_F(ChoicesPanelViewTest, TheTutorialsSinglePairBringsTwoNewPairsWhenUsed) {
    ChoicesPanelView& panel = Open(false);
    ASSERT_EQ(panel.ChoicePairViews.size(), 1u);
    const auto& levelPairs = world.container->Resolve<Choices::IChoicePairProvider>()->GetChoicePairs();
    Eng::Ref<ChoicePairView> only = panel.ChoicePairViews[0];
    // The tutorial's card has a choice of its own and does not use up the level's first pair.
    EXPECT_NE(only->PositiveChoice->choice(), levelPairs[0].PositiveChoice());
    Tap(*only->PositiveChoice);
    Tap(*only->NegativeChoice);
    // Using the only card takes the list from one entry to two, so both spots are filled by new
    // cards.
    ASSERT_EQ(panel.ChoicePairViews.size(), 2u);
    world.harness.RunFrames(80);
    EXPECT_FALSE(only);
    ExpectAt(*panel.ChoicePairViews[0], kLeft);
    ExpectAt(*panel.ChoicePairViews[1], kRight);
}

TEST_F(ChoicesPanelViewTest, ThePanelSlidesInWhenItStartsAndAwayAtTheFinish) {
    ChoicesPanelView& panel = Open(true);
    auto* rect = Eng::GetRectTransform(panel.gameObject());
    world.harness.RunFrames(50);
    // One second is enough for the slide to end at its shown height of 200.
    EXPECT_NEAR(rect->anchoredPosition().y, 200.0f, 0.01f);
    world.bus->Fire<LevelBased::LevelFinish>();
    world.harness.RunFrames(10);
    // The second finish arrives 0.2 s into the slide away; the panel must still come to rest at
    // -200 and not be pushed further or sideways.
    world.bus->Fire<LevelBased::LevelFinish>();
    world.harness.RunFrames(60);
    EXPECT_NEAR(rect->anchoredPosition().y, -200.0f, 0.01f);
    EXPECT_NEAR(rect->anchoredPosition().x, 0.0f, 0.01f);
}

TEST_F(ChoicesPanelViewTest, AChoiceButtonShowsItsChoiceAndIsUsedOnce) {
    ChoicesPanelView& panel = Open(true);
    ChoiceView& button = *panel.ChoicePairViews[0]->PositiveChoice;
    const auto& choice = *button.choice();
    // The label is the sign, one space and the number.
    EXPECT_EQ(button.choiceText->text(), ChoiceView::GetSign(choice.Operation()) + " " + std::to_string(choice.Number()));
    int made = 0;
    button.OnChoiceMade().Add([&] { ++made; });
    Tap(button);
    // The first press already made the button non-interactable and removed its listener, so this
    // one reaches neither the counter nor the maker.
    Tap(button);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(maker->made.size(), 1u);
    EXPECT_TRUE(button.IsUsed());
    EXPECT_FALSE(button.choiceButton->interactable());
    EXPECT_EQ(button.choiceButton->onClick().listenerCount(), 0u);
    EXPECT_EQ(button.choiceButton->colors().disabledColor, button.disabledColor);
    button.Disable();
    EXPECT_FALSE(button.choiceButton->enabled());
    // Being enabled and being used are separate states: enabling the button again does not give
    // the choice back.
    button.Enable();
    EXPECT_TRUE(button.choiceButton->enabled());
    EXPECT_TRUE(button.IsUsed());
}

}  // namespace
}  // namespace Halvren::Mobrush::Panel
