// The tutorial's view: the hand on the positive button of the panel's only pair, then on its
// negative button; only the button pointed at can be tapped; the last tap takes the hand away
// and leaves the panel's new pairs tappable.
#include "src/gameplay/tutorial/TutorialView.h"

#include <gtest/gtest.h>

#include "tests/src/gameplay/support/TutorialFixture.h"

namespace Halvren::Mobrush::Tutorial {
namespace {

using Testing::TutorialWorld;

void ExpectHandOn(const TutorialView& view, const Panel::ChoiceView& button) {
    ASSERT_TRUE(view.handObject());
    const Eng::Vec3 hand = view.handObject()->transform().position();
    const Eng::Vec3 at = button.transform().position();
    EXPECT_NEAR(hand.x, at.x, 0.01f);
    EXPECT_NEAR(hand.y, at.y, 0.01f);
    EXPECT_FLOAT_EQ(hand.z, 0.0f);
    EXPECT_EQ(view.handObject()->transform().parent(), &view.transform());
}

TEST(TutorialView, TheNegativeChoiceCannotBeTappedBeforeThePositiveOne) {
    TutorialWorld t(false);
    t.world.StartLevel();
    t.world.harness.RunFrames(2);
    ASSERT_EQ(t.panel->ChoicePairViews.size(), 1u);  // the tutorial's single pair
    // While the crowds still run at full speed both buttons are off.
    TutorialWorld::Tap(t.Positive());
    TutorialWorld::Tap(t.Negative());
    EXPECT_TRUE(t.player->made.empty());

    ASSERT_TRUE(t.RunUntilHinted());
    ExpectHandOn(*t.view, t.Positive());
    EXPECT_TRUE(t.Positive().choiceButton->IsInteractable());
    EXPECT_FALSE(t.Negative().choiceButton->IsInteractable());
    TutorialWorld::Tap(t.Negative());
    EXPECT_TRUE(t.player->made.empty());
    EXPECT_FALSE(t.Negative().IsUsed());

    Eng::Ref<Panel::ChoiceView> positive = t.Positive();
    Eng::Ref<Panel::ChoiceView> negative = t.Negative();
    TutorialWorld::Tap(*positive);
    ASSERT_EQ(t.player->made.size(), 1u);
    EXPECT_EQ(t.player->made[0], positive->choice());
    ExpectHandOn(*t.view, *negative);
    EXPECT_TRUE(negative->choiceButton->IsInteractable());
    EXPECT_FALSE(positive->choiceButton->IsInteractable());
    TutorialWorld::Tap(*positive);  // used up: still one placement
    EXPECT_EQ(t.player->made.size(), 1u);

    TutorialWorld::Tap(*negative);
    ASSERT_EQ(t.player->made.size(), 2u);
    EXPECT_EQ(t.player->made[1], negative->choice());
    EXPECT_FALSE(t.view->handObject());
    EXPECT_TRUE(t.tutorial->isTutorialDone());
}

TEST(TutorialView, TheLastTapTakesTheHandAwayAndTheNewPairsCanBeTapped) {
    TutorialWorld t(false);
    t.world.StartLevel();
    ASSERT_TRUE(t.RunUntilHinted());
    Eng::Ref<Eng::GameObject> hand = t.view->handObject();
    TutorialWorld::Tap(t.Positive());
    EXPECT_EQ(t.view->handObject(), hand);  // the same hand moved, not a second one
    TutorialWorld::Tap(t.Negative());
    t.world.harness.RunFrames(100);  // the used pair drops, the two new ones arrive
    EXPECT_FALSE(hand);
    ASSERT_EQ(t.panel->ChoicePairViews.size(), 2u);
    const std::size_t placed = t.player->made.size();
    for (const auto& pair : t.panel->ChoicePairViews) {
        EXPECT_TRUE(pair->PositiveChoice->choiceButton->IsInteractable());
        EXPECT_TRUE(pair->NegativeChoice->choiceButton->IsInteractable());
    }
    // The player may now tap in any order.
    TutorialWorld::Tap(*t.panel->ChoicePairViews[1]->NegativeChoice);
    EXPECT_EQ(t.player->made.size(), placed + 1);
    EXPECT_FALSE(t.view->handObject());
}

}  // namespace
}  // namespace Halvren::Mobrush::Tutorial
