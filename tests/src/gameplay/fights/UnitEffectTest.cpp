// Death effects by chance: none with randomness 0, a splash and a stain with 1; the stain's
// life; and no effects for units that go down with their crowd.
#include "src/gameplay/fights/UnitEffect.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "src/gameplay/fights/DeathSpot.h"
#include "src/gameplay/fights/SplashEffect.h"
#include "tests/src/gameplay/support/CrowdFixture.h"

namespace Halvren::Mobrush::Fights {
namespace {

// Kills units in a running scene and looks for the splashes and stains they leave. Prepare has to
// come first in each test: it builds the world, spawns ten player units and sets the chance of an
// effect, where 0 and 1 make the outcome certain. Find then collects the effects from the active
// scene, and frames are run to follow them until they vanish.
class UnitEffectTest : public ::testing::Test {
protected:
    void Prepare(float randomness) {
        Testing::BindCrowds(world);
        world.UseLevel(10);
        world.container->Start();
        world.ReadyLevel();
        counts = world.container->Resolve<Characters::IUnitCountProvider>();
        crowd = Testing::SpawnCrowd(world, world.levels->level->Player(), {-2, 0, 0}, 10);
        // The chance is set on units that already exist, so it must follow the spawn and come
        // before the first kill.
        Testing::SetEffectChance(*crowd, randomness);
        world.harness.RunFrames(1);
    }
    template <class T>
    std::vector<T*> Find() {
        // The result is a snapshot of plain pointers, which go stale once an effect is destroyed;
        // search again after running frames.
        return world.harness.engine().scenes().activeScene()->FindComponents<T>();
    }

    Testing::GameplayWorld world;
    std::shared_ptr<Characters::IUnitCountProvider> counts;
    Eng::Ref<Characters::CharacterView> crowd;
};

TEST_F(UnitEffectTest, WithRandomnessZeroAUnitDiesWithoutSplashOrStain) {
    Prepare(0.0f);
    // A killed unit leaves the list at once, so index 0 is a living unit each time.
    for (int i = 0; i < 5; ++i) crowd->Units()[0]->KillUnit();
    world.harness.RunFrames(2);
    EXPECT_TRUE(Find<SplashEffect>().empty());
    EXPECT_TRUE(Find<DeathSpot>().empty());
}

TEST_F(UnitEffectTest, WithRandomnessOneEveryDeathShowsBothInItsCrowdsColour) {
    Prepare(1.0f);
    // Remembered before the kill, as the unit cannot be asked for its place afterwards.
    const Eng::Vec3 where = crowd->Units()[0]->transform().position();
    crowd->Units()[0]->KillUnit();
    // Lowering the count kills units as well, so one direct kill and two taken make three deaths,
    // and each must leave its own splash and stain.
    counts->Take(world.levels->level->Player(), 2);  // a gate takes two more
    world.harness.RunFrames(1);
    const auto splashes = Find<SplashEffect>();
    const auto stains = Find<DeathSpot>();
    ASSERT_EQ(splashes.size(), 3u);
    ASSERT_EQ(stains.size(), 3u);
    bool found = false;
    for (auto* spot : stains) {
        // The stain hangs on nothing, so it neither moves nor disappears with the crowd that left
        // it.
        EXPECT_EQ(spot->transform().parent(), nullptr);
        EXPECT_EQ(spot->spotImage->color().r, Testing::kPlayerBlue.r);
        // Height is left out of the distance, and one match is enough because the other two stains
        // belong to units that stood elsewhere.
        found = found || std::hypot(spot->transform().position().x - where.x, spot->transform().position().z - where.z) < 1e-3f;
    }
    EXPECT_TRUE(found);
    for (auto* splash : splashes) {
        EXPECT_TRUE(splash->mainEffect->isPlaying());
        EXPECT_EQ(splash->mainEffect->settings().startColor, Testing::kPlayerBlue);
        EXPECT_EQ(splash->mainEffect->settings().stopAction, Eng::ParticleStopAction::Destroy);
    }
    world.harness.RunFrames(60);
    EXPECT_TRUE(Find<SplashEffect>().empty());  // each destroyed itself once it stopped
}

TEST_F(UnitEffectTest, TheStainAppearsStaysAndFadesOverThreePointTwoSeconds) {
    Prepare(1.0f);
    crowd->Units()[0]->KillUnit();
    world.harness.RunFrames(1);
    ASSERT_EQ(Find<DeathSpot>().size(), 1u);
    // A Ref and not a pointer, so that the checks below can ask whether the stain still exists.
    const Eng::Ref<DeathSpot> stain(Find<DeathSpot>().front());
    const float yaw = stain->transform().eulerAngles().y;
    // The stain is turned by a whole number of degrees; the tolerance absorbs rounding when the
    // angle is read back.
    EXPECT_NEAR(yaw, std::round(yaw), 1e-2f);
    EXPECT_TRUE(stain->spotImage->enabled());
    world.harness.RunFrames(20);  // 0.4 s: grown
    const float size = stain->transform().localScale().x;
    // The final size varies by up to a fifth around 1, with a little slack for float rounding.
    EXPECT_GE(size, 0.8f - 1e-4f);
    EXPECT_LE(size, 1.2f + 1e-4f);
    EXPECT_FLOAT_EQ(stain->spotImage->color().a, 1.0f);
    world.harness.RunFrames(100);  // 2.4 s: fading
    ASSERT_TRUE(stain);
    EXPECT_LT(stain->spotImage->color().a, 1.0f);
    EXPECT_GT(stain->spotImage->color().a, 0.0f);
    // A frame lasts 0.02 s, so 3.2 s are 160 frames. The two checks sit at 158 and 162, two frames
    // either side of the end.
    world.harness.RunFrames(38);  // 3.16 s
    EXPECT_TRUE(stain);
    world.harness.RunFrames(4);  // 3.24 s
    EXPECT_FALSE(stain);
}

TEST_F(UnitEffectTest, UnitsThatGoWithTheirWholeCrowdShowNothing) {
    Prepare(1.0f);
    // Destroys the parent object and with it the crowd and its units, without any KillUnit call.
    // The chance is 1, so missing effects cannot be put down to luck.
    Eng::Destroy(crowd->gameObject().transform().parent()->gameObject());
    world.harness.RunFrames(1);
    EXPECT_FALSE(crowd);
    EXPECT_TRUE(Find<SplashEffect>().empty());
    EXPECT_TRUE(Find<DeathSpot>().empty());
}

}  // namespace
}  // namespace Halvren::Mobrush::Fights
