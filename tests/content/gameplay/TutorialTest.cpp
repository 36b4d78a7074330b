// The tutorial's content as shipped: the tutorial area fitted with its stop line and its kept
// slots, and the hand pointer.
#include <gtest/gtest.h>

#include <memory>

#include "content/gameplay/GameplayContent.h"
#include "content/levels/AreaTemplates.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/gameplay/gates/TutorialDisabledBooster.h"
#include "src/gameplay/tutorial/TutorialLevel.h"
#include "src/levels/AreaTemplate.h"
#include "tests/src/gameplay/support/AreaFixture.h"

namespace Mobrush::Content::Gameplay {
namespace {

using namespace Halvren::Mobrush;
namespace LevelBased = Halvren::LevelBased;

// Builds the tutorial area step by step from its shipped description and checks the result against
// that same description, then checks the hand pointer's template. The fixture binds crowds and
// assembly, with no choice makers, since nothing is played here. The area goes through a fixed
// order: build, add the level view, fit gates and finish, add the tutorial, inject, and activate
// last. Gates are matched by index between the description, the layout's places and the level's
// gate list.
class TutorialContentTest : public ::testing::Test {
protected:
    TutorialContentTest() {
        Testing::BindCrowds(world);
        Testing::BindAssembly(world);
        world.container->Start();
        Eng::Resources::SetRoot(world.harness.engine().assetsDir());
    }
    Testing::GameplayWorld world;
};

TEST_F(TutorialContentTest, TheTutorialAreaGetsItsStopLineAndKeepsTheSlotsItWasMadeWith) {
    Eng::GameObject& root = Eng::GameObject::Create("area_tutorial");
    // Kept inactive until everything is fitted and injected, so no component wakes half set up.
    root.SetActive(false);
    const auto text = Eng::Resources::LoadText("Levels/Generated/area_tutorial");
    ASSERT_TRUE(text);
    auto description = std::make_shared<const LevelBased::AreaDescription>(
        LevelBased::AreaDescription::Parse(*text, "Levels/Generated/area_tutorial.json", "area_tutorial"));
    // The stop line is optional in a description; it is dereferenced further down, so a missing
    // one has to end the test here.
    ASSERT_TRUE(description->stopLineZ);
    BuildArea(root, description);
    const auto& layout = *root.GetComponent<LevelBased::AreaLayout>();
    Assembly::MobrushLevel& level = AddLevelView(root);
    // Operations are stored by name in the description, and each name must match an enum value,
    // because the lookup's result is dereferenced straight away.
    auto slot = [](const LevelBased::AreaSlot& s) {
        return SlotContent{*Eng::EnumFromName<Choices::Operation>(s.operation), s.value, s.tutorialDisabled};
    };
    const auto places = layout.Gates();
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto& gate = description->gates[i];
        // The four slots go in by position: player positive, player negative, bot positive, bot
        // negative. Swapping two would put a kept slot on the wrong side or lane.
        FitGate(*places[i], {slot(gate.player.positive), slot(gate.player.negative), slot(gate.bot.positive),
                             slot(gate.bot.negative)});
    }
    // Called once all the gates are fitted, so that the list the checks index below holds every
    // one of them.
    level.GateContainer->UpdateGatesList();
    FitFinish(*layout.Finish());
    Tutorial::TutorialLevel& tutorial = AddTutorialLevel(root, level, *description->stopLineZ);
    world.container->InjectGameObject(root);
    root.SetActive(true);

    EXPECT_EQ(tutorial.level.Get(), &level);
    ASSERT_TRUE(tutorial.triggerSource);
    // On the area's own stop line (the painted one), not a second one.
    EXPECT_EQ(&tutorial.triggerSource->gameObject(), layout.StopLine());
    // The root was never moved from where it was created, so the line's world z can be compared
    // directly with the z in the description.
    EXPECT_FLOAT_EQ(tutorial.triggerSource->transform().position().z, *description->stopLineZ);
    // A trigger reports the crowd's arrival without blocking its way as a solid collider would.
    EXPECT_TRUE(tutorial.triggerSource->gameObject().GetComponent<Eng::BoxCollider>()->isTrigger());
    // Zero would freeze the game instead of slowing it, and anything above 1 would speed it up.
    EXPECT_GT(tutorial.slowTimeScale, 0.0f);
    EXPECT_LE(tutorial.slowTimeScale, 1.0f);
    EXPECT_GE(tutorial.beforeTutorialDelay, 0.0f);
    EXPECT_LE(tutorial.beforeTutorialDelay, 3.0f);
    // The slots marked in the description keep their content whatever is placed on them.
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto& gate = description->gates[i];
        const auto& view = *level.GateContainer->GateViews[i];
        // A pointer cast gives null for an ordinary slot instead of throwing, so the slot's type
        // alone tells whether it is a kept one.
        auto kept = [](const Gates::BoosterView& booster) {
            return dynamic_cast<const Gates::TutorialDisabledBooster*>(&booster) != nullptr;
        };
        // Equality checks both ways: a marked slot must be of the kept type, and an unmarked one
        // must not be.
        EXPECT_EQ(kept(*view.playerBoosterPair->positiveBooster), gate.player.positive.tutorialDisabled) << i;
        EXPECT_EQ(kept(*view.playerBoosterPair->negativeBooster), gate.player.negative.tutorialDisabled) << i;
        EXPECT_EQ(kept(*view.botBoosterPair->positiveBooster), gate.bot.positive.tutorialDisabled) << i;
        EXPECT_EQ(kept(*view.botBoosterPair->negativeBooster), gate.bot.negative.tutorialDisabled) << i;
    }
}

TEST_F(TutorialContentTest, TheHandIsTheGlovePictureHangingFromItsFingertipAndLetsTapsThrough) {
    // The hand is created by its template path, so the templates have to be registered first.
    RegisterGameplayTemplates();
    Eng::GameObject& hand = Eng::Instantiate(kTutorialHand);
    const auto* image = hand.GetComponentInChildren<Eng::Image>();
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->path, "Ui/Skins/hand");
    // As a raycast target the picture would catch the tap meant for the button under it.
    EXPECT_FALSE(image->raycastTarget());
    // The pivot is read from the picture's own rect, not the hand's root. It runs from 0 to 1, so
    // y above 0.95 is the top edge and x may lie between 0.4 and 0.6.
    const Eng::Vec2 pivot = Eng::GetRectTransform(image->gameObject())->pivot();
    EXPECT_GT(pivot.y, 0.95f);  // the fingertip is at the top of the picture
    EXPECT_NEAR(pivot.x, 0.5f, 0.1f);
}

}  // namespace
}  // namespace Mobrush::Content::Gameplay
