// A crowd's shared swell, squeeze and cheer as its units draw them, and a unit's pop-in.
#include "engine/render/UnitCrowd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/UnitRenderer.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// Holds a crowd with one unit beside its centre, and compares where the unit is drawn with where
// its transform says it is.
class UnitCrowdTest : public ::testing::Test {
protected:
    UnitCrowdTest() {
        root.transform().SetPosition({-2.0f, 0.0f, 10.0f});
        crowd = &root.AddComponent<UnitCrowd>();
        // The unit must be a child of the crowd's object to follow it. The root's x of -2 and the
        // local x of 1 put it at world x -1.
        GameObject& body = GameObject::Create("Unit", root);
        body.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        unit = &body.AddComponent<UnitRenderer>();
        // The unit's own animation is turned off so that movement in the drawn position comes from
        // the crowd.
        unit->SetAutoAnimate(false);
        harness.RunFrames(1);
    }
    // The last column of the instance rows holds the drawn position: x in row 0 and y in row 1.
    float DrawnX() const { return unit->Instance().rows[0].w; }
    float DrawnLift() const { return unit->Instance().rows[1].w; }

    // Must stay above root: members are initialised in the order they are declared, and root
    // creates a game object, which needs the running engine.
    Testing::EngineHarness harness;
    GameObject& root = GameObject::Create("Root");
    UnitCrowd* crowd = nullptr;
    UnitRenderer* unit = nullptr;
};

TEST_F(UnitCrowdTest, ASwellOrSqueezeMovesTheDrawnUnitsFromTheCentreAndSpringsBack) {
    struct Case {
        float strength;
    };
    // Both cases use the same crowd, so the first has to come fully to rest before the second
    // begins.
    for (const Case c : {Case{0.3f}, Case{-0.3f}}) {
        crowd->Burst(c.strength);
        harness.RunFrames(1);
        // The first swing shows at once: the unit 1 from the centre is drawn about 1.3 (0.7) away.
        const float first = DrawnX() - -2.0f;
        // The unit stands 1 from the centre, so a strength of 0.3 draws it at 1.3 (x -0.7) and
        // -0.3 draws it at 0.7 (x -1.3).
        EXPECT_NEAR(first, 1.0f + c.strength, 0.06f) << c.strength;
        EXPECT_NEAR(unit->Shadow().centreOpacity.x, DrawnX(), 1e-5f);
        harness.RunFrames(60);
        EXPECT_FLOAT_EQ(crowd->spread(), 1.0f);
        EXPECT_NEAR(DrawnX(), -1.0f, 1e-5f);
        // Only the picture moved.
        EXPECT_NEAR(unit->transform().position().x, -1.0f, 1e-6f);
    }
}

TEST_F(UnitCrowdTest, ACheerHopsEveryUnitForItsTimeThenLandsItAndPalesItsShadow) {
    crowd->Cheer(1.0f);
    // The moment of the highest hop is not assumed: the loop keeps the greatest lift and the
    // faintest shadow over all its frames.
    float top = 0.0f, palest = 1.0f;
    for (int i = 0; i < 54; ++i) {  // 0.9 s
        harness.RunFrames(1);
        top = std::max(top, DrawnLift());
        palest = std::min(palest, unit->Shadow().centreOpacity.w);
    }
    EXPECT_GT(top, crowd->cheerHeight * 0.8f);
    EXPECT_LE(top, crowd->cheerHeight + 1e-4f);
    EXPECT_LT(palest, 0.45f * 0.8f);
    // 54 + 12 frames make 1.1 s, just past the cheer's one second, so the unit must be back on the
    // ground.
    harness.RunFrames(12);
    EXPECT_FALSE(crowd->cheering());
    EXPECT_NEAR(DrawnLift(), 0.0f, 1e-5f);
    EXPECT_NEAR(unit->transform().position().y, 0.0f, 1e-6f);
}

TEST_F(UnitCrowdTest, AUnitOutsideAnyCrowdIsDrawnWhereItIs) {
    GameObject& loner = GameObject::Create("Loner");
    loner.transform().SetPosition({5.0f, 0.0f, 0.0f});
    UnitRenderer& alone = loner.AddComponent<UnitRenderer>();
    alone.SetAutoAnimate(false);
    crowd->Burst(0.4f);
    crowd->Cheer(1.0f);
    // Ten frames fall in the middle of the cheer, so a unit wrongly tied to this crowd would be
    // visibly displaced.
    harness.RunFrames(10);
    EXPECT_NEAR(alone.Instance().rows[0].w, 5.0f, 1e-6f);
    EXPECT_NEAR(alone.Instance().rows[1].w, 0.0f, 1e-6f);
}

TEST_F(UnitCrowdTest, ANewUnitSpringsIntoSightOverItsPopIn) {
    GameObject& body = GameObject::Create("New", root);
    UnitRenderer& fresh = body.AddComponent<UnitRenderer>();
    fresh.SetAutoAnimate(false);
    fresh.SetBob(1.0f);  // no breathing in the way of the size
    fresh.popIn = 0.3f;
    // The length of row 0 without its position part is the drawn scale, and turning an evenly
    // scaled unit does not change it.
    auto width = [&] { return glm::length(Vec3(fresh.Instance().rows[0])); };
    const float start = width();
    EXPECT_LT(start, 0.05f);
    float peak = 0.0f;
    for (int i = 0; i < 18; ++i) {  // 0.3 s
        harness.RunFrames(1);
        peak = std::max(peak, width());
    }
    // Two more frames carry the unit past the end of its 0.3 s pop-in before its final size is
    // read.
    harness.RunFrames(2);
    const float settled = width();
    EXPECT_GT(peak, settled * 1.03f);  // it overshoots, then settles
    // The older unit has no fixed bob and may be breathing, hence the wide tolerance of 15
    // percent.
    EXPECT_NEAR(glm::length(Vec3(unit->Instance().rows[0])), settled, settled * 0.15f);
}

}  // namespace
}  // namespace Eng
