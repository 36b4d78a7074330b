// Screen density helpers, canvas points, renderer bounds and editor-only objects.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "src/core/uitools/BoundsExtensions.h"
#include "src/core/uitools/DisableOnPlayMode.h"
#include "src/core/uitools/SceneExtensions.h"
#include "src/core/uitools/UiExtensions.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

// Checks the small UI helpers, each against a fresh engine harness. The density cases set the
// screen's dpi and compare the resulting scale, and other tests convert screen points to canvas
// units, unite renderer bounds over an object tree, and confirm what the play mode and editor-only
// helpers do outside an editor. Screen size and density are global settings, so a test that
// depends on them sets them before calling a helper.
struct DensityCase {
    float dpi;
    float scale;
};

class Density : public ::testing::TestWithParam<DensityCase> {
protected:
    Eng::Testing::EngineHarness harness;
};

TEST_P(Density, ScaleIsTwoHundredOverTheDensity) {
    Eng::Screen::Set(1080, 1920, GetParam().dpi);
    EXPECT_FLOAT_EQ(UiExtensions::GetDPI(), GetParam().dpi);
    EXPECT_FLOAT_EQ(UiExtensions::GetScale(), GetParam().scale);
    const Eng::Vec3 p = UiExtensions::GetPositionWithOffset({1, 2, 3}, 10.0f);
    // The offset is multiplied by the scale and added to y alone: at 400 dpi the result is 2 + 10
    // * 0.5 = 7.
    EXPECT_FLOAT_EQ(p.y, 2.0f + 10.0f * GetParam().scale);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
}

// 200 / 400 is 0.5 and 200 / 160 is 1.25. A density of zero or below cannot be divided by in a
// useful way and gives a scale of 1.
INSTANTIATE_TEST_SUITE_P(Cases, Density,
                         ::testing::Values(DensityCase{400.0f, 0.5f}, DensityCase{160.0f, 1.25f},
                                           DensityCase{0.0f, 1.0f}, DensityCase{-5.0f, 1.0f}));

TEST(UiExtensions, CanvasPointIsCentredAndInCanvasUnits) {
    Eng::Testing::EngineHarness harness;
    Eng::Screen::Set(540, 960, 160.0f);
    Eng::GameObject& go = Eng::GameObject::Create("canvas");
    auto& canvas = go.AddComponent<Eng::Canvas>();
    canvas.UpdateLayout();
    // The canvas is 1080 x 1920 units on a 540 x 960 screen.
    EXPECT_EQ(UiExtensions::CanvasPoint(canvas, {270, 480}), Eng::Vec2(0, 0));
    // The screen centre is subtracted and each pixel counts as two units: (540 - 270) * 2 = 540
    // and (0 - 480) * 2 = -960.
    EXPECT_EQ(UiExtensions::CanvasPoint(canvas, {540, 0}), Eng::Vec2(540, -960));
}

TEST(BoundsExtensions, UnitesTheEnabledRenderersOfTheTree) {
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& root = Eng::GameObject::Create("root");
    // With no renderer in the tree the bounds are marked empty, so callers have to check that flag
    // before using min and max.
    EXPECT_TRUE(BoundsExtensions::GetBounds(root).empty);
    root.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Box({2, 2, 2}));
    Eng::GameObject& far = root.CreateChild("far");
    far.transform().SetLocalPosition({10, 0, 0});
    far.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Box({2, 2, 2}));
    Eng::GameObject& off = root.CreateChild("off");
    off.transform().SetLocalPosition({0, 50, 0});
    // Disabled and placed far up, this box would raise the top of the bounds to 51 if it were
    // counted.
    off.AddComponent<Eng::MeshRenderer>(Eng::Primitives::Box({2, 2, 2})).SetEnabled(false);

    // GetRenderers lists disabled renderers too; it is GetBounds that leaves them out.
    EXPECT_EQ(BoundsExtensions::GetRenderers(root).size(), 3u);
    const Bounds b = BoundsExtensions::GetBounds(root);
    ASSERT_FALSE(b.empty);
    EXPECT_NEAR(b.min.x, -1, 1e-4f);
    // The second box is centred at x = 10 and reaches 1 further, while the root's own box sets the
    // minimum of -1.
    EXPECT_NEAR(b.max.x, 11, 1e-4f);
    EXPECT_NEAR(b.max.y, 1, 1e-4f);
}

TEST(DisableOnPlayMode, SwitchesItsObjectOffWhenCreated) {
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& helper = Eng::GameObject::Create("gizmo");
    helper.AddComponent<DisableOnPlayMode>();
    // No frame has run, so the object is switched off while the component is being added.
    EXPECT_FALSE(helper.activeSelf());
}

TEST(SceneExtensions, SetSceneDirtyOnlyReportsThatItCannot) {
    Eng::Testing::EngineHarness harness;
    Eng::SceneManager::Register("Dirty", [](Eng::Scene& s) { s.CreateRoot("level").CreateChild("gate"); });
    harness.engine().scenes().LoadSceneAsync("Dirty", Eng::LoadSceneMode::Additive);
    // One frame is enough for the load to finish, so the scene can be looked up by name right
    // after.
    harness.RunFrames(1);
    Eng::GameObject* gate = harness.engine().scenes().GetSceneByName("Dirty")->rootObjects()[0]->Find("gate");
    ASSERT_NE(gate, nullptr);
    // With the flag false, the call must not log anything; the next call, with true, adds the
    // single line.
    SceneExtensions::SetSceneDirty(*gate, false);
    EXPECT_TRUE(harness.capture().lines().empty());
    SceneExtensions::SetSceneDirty(*gate, true);
    ASSERT_EQ(harness.capture().lines().size(), 1u);
    // The message names the scene and the object, and is wrapped in the same yellow that ToYellow
    // writes.
    EXPECT_EQ(harness.capture().lines()[0].text,
              "<color=#FFEA04>Cannot mark scene Dirty with gameobject gate as dirty in non-editor "
              "environment!</color>");
}

}  // namespace
}  // namespace Vorn::Core
