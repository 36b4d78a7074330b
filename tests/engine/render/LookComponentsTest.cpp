// The look's components on their own: a unit's self-driven gait, the panel pulse's breathing,
// flash and pop, and how the frame gathers units, shadows, panels, outlines and sliced images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GlowPanel.h"
#include "engine/render/PanelPulse.h"
#include "engine/render/Primitives.h"
#include "engine/render/UnitCrowd.h"
#include "engine/render/UnitRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

class LookComponents : public ::testing::Test {
protected:
    // Moves `t` by `step` each frame for `frames` frames (60 frames a second).
    void Run(Transform& t, Vec3 step, int frames) {
        for (int i = 0; i < frames; ++i) {
            t.SetPosition(t.position() + step);
            harness.RunFrames(1);
        }
    }
    RenderFrame Build() {
        RenderFrame frame;
        builder.Build(frame, Screen::Width(), Screen::Height());
        return frame;
    }
    Testing::EngineHarness harness;
    FrameBuilder builder;
};

TEST_F(LookComponents, ARunningUnitStepsBobsAndFacesWhereItRuns) {
    GameObject& go = GameObject::Create("Unit");
    UnitRenderer& unit = go.AddComponent<UnitRenderer>(Color{0.2f, 0.45f, 1.0f, 1.0f});
    harness.RunFrames(1);
    // Two seconds along +x at 2 units a second: 4 units, so 4 / strideLength cycles.
    Run(go.transform(), {2.0f / 60.0f, 0.0f, 0.0f}, 120);
    EXPECT_NEAR(unit.runPhase(), 4.0f / unit.strideLength, 0.05f);
    EXPECT_GT(unit.bob(), 0.95f);
    EXPECT_NEAR(unit.heading(), kPi / 2.0f, 0.02f);  // +x is a quarter turn right of +z
    EXPECT_NEAR(unit.lean(), 0.0f, 0.01f);           // a straight run leans into nothing
    // Standing still, the gait fades out and the phase stays.
    const float phase = unit.runPhase();
    harness.RunFrames(90);
    EXPECT_LT(unit.bob(), 0.05f);
    EXPECT_FLOAT_EQ(unit.runPhase(), phase);
}

TEST_F(LookComponents, AUnitLeansIntoARightTurnAndAJumpIsNoStep) {
    GameObject& go = GameObject::Create("Unit");
    UnitRenderer& unit = go.AddComponent<UnitRenderer>();
    harness.RunFrames(1);
    Run(go.transform(), {0.0f, 0.0f, 2.0f / 60.0f}, 30);
    // Curving right: the heading grows, the body leans right (positive).
    for (int i = 0; i < 30; ++i) {
        const float a = static_cast<float>(i) * 0.05f;
        Run(go.transform(), {std::sin(a) * 2.0f / 60.0f, 0.0f, std::cos(a) * 2.0f / 60.0f}, 1);
    }
    EXPECT_GT(unit.lean(), 0.02f);
    EXPECT_LE(unit.lean(), unit.maxLean);
    const float phase = unit.runPhase();
    go.transform().SetPosition(go.transform().position() + Vec3(0.0f, 0.0f, 10.0f));
    harness.RunFrames(1);
    EXPECT_FLOAT_EQ(unit.runPhase(), phase);
}

TEST_F(LookComponents, AUnitsInstanceStandsOnItsPlaceTurnedByItsHeading) {
    GameObject& go = GameObject::Create("Unit");
    go.transform().SetPosition({3.0f, 0.0f, 5.0f});
    UnitRenderer& unit = go.AddComponent<UnitRenderer>(Color{1.0f, 0.0f, 0.0f, 1.0f});
    unit.SetAutoAnimate(false);
    unit.SetHeading(kPi / 2.0f);
    unit.SetBob(0.0f);
    const UnitInstance inst = unit.Instance();
    // The feet (the mesh's origin) stand on the object's position.
    EXPECT_NEAR(inst.rows[0].w, 3.0f, 1e-5f);
    EXPECT_NEAR(inst.rows[1].w, 0.0f, 1e-5f);
    EXPECT_NEAR(inst.rows[2].w, 5.0f, 1e-5f);
    // The body's +z (its face) looks along +x; breathing only scales it a little.
    const Vec3 face(inst.rows[0].z, inst.rows[1].z, inst.rows[2].z);
    EXPECT_NEAR(glm::normalize(face).x, 1.0f, 1e-4f);
    EXPECT_NEAR(glm::length(face), 1.0f, 0.03f);
    EXPECT_EQ(inst.color, (Vec4{1.0f, 0.0f, 0.0f, 1.0f}));
    // Mid-stride at full bob the body is off the ground.
    unit.SetBob(1.0f);
    unit.SetRunPhase(0.25f);
    EXPECT_NEAR(unit.Instance().rows[1].w, unit.bobHeight, 1e-4f);
}

TEST_F(LookComponents, APanelPulsesUntilSetAndFlashesAndPopsBackToItsOwnScale) {
    GameObject& slot = GameObject::Create("Slot");
    slot.transform().SetLocalScale(Vec3(2.0f));
    GameObject& pane = GameObject::Create("Panel", slot);
    GlowPanel& panel = pane.AddComponent<GlowPanel>();
    PanelPulse& pulse = slot.AddComponent<PanelPulse>();
    float maxScale = 0.0f, maxGlow = 0.0f;
    for (int i = 0; i < 120; ++i) {
        harness.RunFrames(1);
        maxScale = std::max(maxScale, slot.transform().localScale().x);
        maxGlow = std::max(maxGlow, panel.glow());
    }
    EXPECT_GT(maxScale, 2.0f * (1.0f + pulse.pulseScale * 0.8f));
    EXPECT_LE(maxScale, 2.0f * (1.0f + pulse.pulseScale) + 1e-4f);
    EXPECT_GT(maxGlow, pulse.pulseGlow * 0.8f);

    pulse.SetPulsing(false);
    pulse.FlashAndPop();
    harness.RunFrames(1);
    EXPECT_GT(panel.flash(), 0.8f);
    float peak = 0.0f;
    for (int i = 0; i < 12; ++i) {
        harness.RunFrames(1);
        peak = std::max(peak, slot.transform().localScale().x);
    }
    EXPECT_GT(peak, 2.0f * 1.1f);
    EXPECT_LT(panel.flash(), 0.5f);
    harness.RunFrames(60);
    EXPECT_FLOAT_EQ(slot.transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(panel.flash(), 0.0f);
    EXPECT_FLOAT_EQ(panel.glow(), 0.0f);
}

TEST_F(LookComponents, TheFrameGathersUnitsTheirShadowsBlobShadowsAndPanels) {
    for (int i = 0; i < 50; ++i) GameObject::Create("Unit").AddComponent<UnitRenderer>().transform().SetPosition({float(i), 0, 0});
    GameObject& quiet = GameObject::Create("Shadowless");
    quiet.AddComponent<UnitRenderer>().SetCastShadow(false);
    GameObject& gate = GameObject::Create("Gate");
    gate.transform().SetPosition({0.0f, 0.0f, 10.0f});
    gate.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    BlobShadow& shadow = gate.AddComponent<BlobShadow>();
    shadow.SetSize({4.0f, 1.0f});
    GameObject& high = GameObject::Create("High");
    high.transform().SetPosition({0.0f, 10.0f, 0.0f});  // above its fade height: no shadow
    high.AddComponent<BlobShadow>();
    GameObject::Create("Pane").AddComponent<GlowPanel>();
    GameObject::Create("Sky").AddComponent<Atmosphere>().SetFog(10.0f, 20.0f);
    harness.RunFrames(1);

    const RenderFrame frame = Build();
    ASSERT_EQ(frame.units.size(), 1u);  // one mesh, one batch
    EXPECT_EQ(frame.units[0].instances.size(), 51u);
    ASSERT_EQ(frame.shadows.size(), 51u);  // 50 units and the gate
    const BlobShadowInstance& g = frame.shadows.back();
    EXPECT_NEAR(g.centreOpacity.z, 10.0f, 1e-5f);
    EXPECT_NEAR(g.sizeYaw.x, 2.0f, 1e-5f);
    EXPECT_NEAR(g.sizeYaw.z, 0.0f, 1e-4f);  // turned a quarter: cos 0, sin 1
    EXPECT_NEAR(g.sizeYaw.w, 1.0f, 1e-4f);
    EXPECT_EQ(frame.panels.size(), 1u);
    EXPECT_TRUE(frame.atmosphere.enabled);
    EXPECT_FLOAT_EQ(frame.atmosphere.fogEnd, 20.0f);
}

// Units of two meshes, interleaved in the live list, some popping in and some in a crowd that
// cheers: each batch holds its own mesh's units, and every record is what the unit answers
// for its instance and its shadow, bit for bit.
TEST_F(LookComponents, InterleavedMeshesBatchApartWithEachUnitsOwnRecords) {
    const MeshPtr other = Primitives::Capsule(0.2f, 0.6f);
    GameObject& crowdRoot = GameObject::Create("Crowd");
    UnitCrowd& crowd = crowdRoot.AddComponent<UnitCrowd>();
    std::vector<UnitRenderer*> units;
    for (int i = 0; i < 9; ++i) {
        GameObject& go = i % 2 ? crowdRoot.CreateChild("Unit") : GameObject::Create("Unit");
        UnitRenderer& unit = go.AddComponent<UnitRenderer>();
        if (i % 3 == 1) unit.SetMesh(other);
        if (i % 4 == 0) unit.popIn = 0.5f;
        unit.SetCastShadow(i != 5);
        go.transform().SetPosition({float(i), 0.0f, float(i % 3)});
        units.push_back(&unit);
    }
    crowd.Cheer(2.0f);
    crowd.Burst(1.0f);
    harness.RunFrames(10);
    for (UnitRenderer* unit : units) unit->transform().SetPosition(unit->transform().position() + Vec3(0.1f, 0.0f, 0.2f));
    harness.RunFrames(1);

    const RenderFrame frame = Build();
    ASSERT_EQ(frame.units.size(), 2u);
    std::size_t next[2] = {0, 0};
    std::size_t shadows = 0;
    for (const UnitRenderer* unit : UnitRenderer::live()) {
        const std::size_t b = frame.units[0].mesh == unit->mesh() ? 0 : 1;
        ASSERT_EQ(frame.units[b].mesh, unit->mesh());
        ASSERT_LT(next[b], frame.units[b].instances.size());
        const UnitInstance& got = frame.units[b].instances[next[b]++];
        const UnitInstance want = unit->Instance();
        EXPECT_EQ(std::memcmp(&got, &want, sizeof want), 0);
        if (!unit->castShadow()) continue;
        ASSERT_LT(shadows, frame.shadows.size());
        const BlobShadowInstance want_shadow = unit->Shadow();
        EXPECT_EQ(std::memcmp(&frame.shadows[shadows++], &want_shadow, sizeof want_shadow), 0);
    }
    EXPECT_EQ(next[0], 6u);
    EXPECT_EQ(next[1], 3u);
    EXPECT_EQ(shadows, 8u);
}

TEST_F(LookComponents, OutlinedTextDrawsEveryOutlineBeforeAnyGlyph) {
    Screen::Set(540, 960, 160.0f);
    GameObject& label = GameObject::Create("Count");
    WorldText& text = label.AddComponent<WorldText>();
    text.SetText("123");
    text.SetOutline(Color::Black(), 0.1f);
    harness.RunFrames(1);
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.worldQuads.size(), 1u);
    const auto& v = frame.worldQuads[0].vertices;
    ASSERT_EQ(v.size(), 2u * 3u * 6u);  // three outlines, then three glyphs
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i < 18) {
            EXPECT_GT(v[i].dilate, 0.1f) << i;
            EXPECT_EQ(v[i].color, (Vec4{0, 0, 0, 1})) << i;
        } else {
            EXPECT_EQ(v[i].dilate, 0.0f) << i;
        }
    }
}

TEST_F(LookComponents, ASlicedImageKeepsItsCornersAndStretchesItsMiddle) {
    Screen::Set(1080, 1920, 160.0f);
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>().SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    RectTransform& rect = Testing::MakeUiRect(canvasObject, "Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 200});
    Image& image = rect.gameObject().AddComponent<Image>();
    auto sprite = std::make_shared<Sprite>(*Sprite::FromResource("Ui/Skins/button"));
    sprite->border = {48, 56, 48, 48};
    image.SetSprite(sprite);
    image.SetType(ImageType::Sliced);
    harness.RunFrames(1);
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.overlay.size(), 1u);
    const auto& v = frame.overlay[0].vertices;
    ASSERT_EQ(v.size(), 9u * 6u);
    float minX = 1e9f, maxX = -1e9f;
    std::vector<float> xs;
    for (const QuadVertex& q : v) {
        minX = std::min(minX, q.position.x);
        maxX = std::max(maxX, q.position.x);
        xs.push_back(q.position.x);
    }
    EXPECT_NEAR(maxX - minX, 600.0f, 0.5f);
    // The left column is the border's 48 pixels wide, whatever the width.
    bool leftEdge = false;
    for (float x : xs) leftEdge = leftEdge || std::abs(x - (minX + 48.0f)) < 0.5f;
    EXPECT_TRUE(leftEdge);
}

}  // namespace
}  // namespace Eng
