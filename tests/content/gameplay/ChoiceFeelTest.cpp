// A tapped choice button pops and its choice flies to the slot it takes, whose flash waits for
// the landing; a choice with no free gate only pops its button.
#include "content/gameplay/ChoiceFeel.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowPanel.h"
#include "src/gameplay/gates/GateView.h"
#include "tests/content/gameplay/FeelTrack.h"
#include "tests/src/gameplay/support/PanelFixture.h"

namespace Mobrush::Content::Gameplay {
namespace {

using namespace Halvren::Mobrush;

// Taps choice cards on a real panel over a short track, then steps frames by hand to watch the
// button pop, the flight and the slot's flash. The fixture holds the track and aims a main camera,
// because the flight's end is judged in screen pixels while the slots stand in the world. A test
// places the track, starts the level and only then opens the panel, whose buttons write to the
// gates of that level. Flights are looked up in the scene afresh after frames have run, since a
// landed one is gone.
class ChoiceFeelTest : public ::testing::Test {
protected:
    // The track member is built before this body runs, so its engine is already up when the camera
    // object is created.
    ChoiceFeelTest() {
        Eng::Screen::Set(540, 960, 160.0f);
        Eng::GameObject& camera = Eng::GameObject::Create("Camera");
        camera.AddComponent<Eng::Camera>().SetMain(true);
        camera.transform().SetPosition({-2.0f, 9.0f, -9.0f});
        camera.transform().LookAt({-1.0f, 0.0f, 6.0f});
    }
    // The panel opened as the game window opens it once the level runs.
    Panel::ChoicesPanelView& OpenPanel() {
        Eng::Preferences::SetString("local:TutorialWatched", "True");
        Panel::ChoicesPanelView& panel = Halvren::Mobrush::Testing::BuildPanel(track.world);
        // The panel's parent is what gets switched on, and the two frames let the components
        // started by that settle before a test presses anything.
        panel.gameObject().parent()->SetActive(true);
        track.world.harness.RunFrames(2);
        return panel;
    }
    std::vector<ChoiceFlight*> Flights() {
        return track.world.harness.engine().scenes().activeScene()->FindComponents<ChoiceFlight>();
    }
    static float Flash(Gates::BoosterView& slot) {
        return slot.gameObject().GetComponentInChildren<Eng::GlowPanel>()->flash();
    }

    Testing::Track track;
};

TEST_F(ChoiceFeelTest, AChoiceFliesToTheSlotItTakesAndTheSlotFlashesWhenItLands) {
    // Both cases below use the first of the two gates: the positive choice fills a slot on the
    // player's lane and the negative one a slot on the bot's, so neither tap takes the other's
    // place.
    Assembly::MobrushLevel& level = track.Place(10, {{6.0f, GateContent{}}, {12.0f, GateContent{}}}, 30.0f);
    Gates::GateView& gate = *level.GateContainer->GateViews[0];
    track.world.StartLevel();
    Panel::ChoicesPanelView& panel = OpenPanel();
    Panel::ChoicePairView& card = *panel.ChoicePairViews.front();
    struct Case {
        Panel::ChoiceView* button;
        Gates::BoosterView* slot;  // the player's positive choice on its own lane, the negative on the bot's
    };
    for (const Case c : {Case{card.PositiveChoice.Get(), gate.playerBoosterPair->positiveBooster.Get()},
                         Case{card.NegativeChoice.Get(), gate.botBoosterPair->negativeBooster.Get()}}) {
        auto* feel = c.button->gameObject().GetComponent<ChoiceFeel>();
        c.button->choiceButton->Press();
        // The choice is written at once; the button pops; the flash waits for the flight.
        EXPECT_TRUE(c.button->IsUsed());
        // No frame has run since the press, so the value must be written inside the press itself
        // and not when the flight lands.
        EXPECT_EQ(c.slot->Value(), c.button->choice()->Number());
        ASSERT_EQ(Flights().size(), 1u);
        track.world.harness.RunFrames(2);
        EXPECT_GT(feel->pop->currentScaleOffset(), 0.0f);
        EXPECT_FLOAT_EQ(Flash(*c.slot), 0.0f);
        // It lands where the camera shows the slot's label.
        ChoiceFlight& flight = *Flights().front();
        const Eng::Vec3 slotOnScreen = Eng::Camera::main()->WorldToScreenPoint(c.slot->boosterUI->value->transform().position());
        const Eng::Vec3 start = flight.transform().position();
        // The division is cut to a whole number N of frames. Two frames have already run, so the
        // flight is seen at 2 + (N - 4) = N - 2, just short of landing, and again at N + 2, just
        // past it.
        const int frames = static_cast<int>(feel->flightSeconds / static_cast<float>(Eng::Time::unscaledDeltaTime()));
        track.world.harness.RunFrames(frames - 4);
        ASSERT_EQ(Flights().size(), 1u);
        const Eng::Vec3 late = Flights().front()->transform().position();
        // Only x and y are compared, as the z of a screen point is depth. A flight that began 400
        // pixels from the slot must by now be less than 100 away.
        EXPECT_LT(glm::distance(Eng::Vec2(late), Eng::Vec2(slotOnScreen)), glm::distance(Eng::Vec2(start), Eng::Vec2(slotOnScreen)) * 0.25f);
        track.world.harness.RunFrames(4);
        EXPECT_TRUE(Flights().empty());
        EXPECT_GT(Flash(*c.slot), 0.5f);
        track.world.harness.RunFrames(40);
    }
}

TEST_F(ChoiceFeelTest, AChoiceWithNoFreeGateOnlyPopsItsButton) {
    track.Place(10, {}, 30.0f);
    track.world.StartLevel();
    Panel::ChoicesPanelView& panel = OpenPanel();
    Panel::ChoiceView& button = *panel.ChoicePairViews.front()->PositiveChoice;
    button.choiceButton->Press();
    EXPECT_TRUE(button.IsUsed());
    // Read before any frame runs, the same moment at which the other test already finds its one
    // flight, so an unwanted flight could not have landed unseen.
    EXPECT_TRUE(Flights().empty());
    track.world.harness.RunFrames(2);
    EXPECT_GT(button.gameObject().GetComponent<ChoiceFeel>()->pop->currentScaleOffset(), 0.0f);
}

TEST(ChoiceFlight, ItsPathStartsAndEndsOnItsPointsAndRisesInBetween) {
    // This test has no fixture, so it sets the screen size for itself.
    Eng::Screen::Set(540, 960, 160.0f);
    const Eng::Vec2 from{100.0f, 100.0f}, to{400.0f, 600.0f};
    EXPECT_EQ(ChoiceFlight::PathPoint(from, to, 0.0f), from);
    EXPECT_EQ(ChoiceFlight::PathPoint(from, to, 1.0f), to);
    // The straight line's middle is at y = (100 + 600) / 2 = 350, so the path must pass above 400
    // there.
    EXPECT_GT(ChoiceFlight::PathPoint(from, to, 0.5f).y, (from.y + to.y) * 0.5f + 50.0f);
}

}  // namespace
}  // namespace Mobrush::Content::Gameplay
