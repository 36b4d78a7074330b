// Gathering a frame: instanced batches per mesh, translucent apart, only live renderers,
// labels facing the camera, UI images with their fill.
#include "engine/render/FrameBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

class FrameBuilderTest : public ::testing::Test {
protected:
    // Each call fills a new frame at the current screen size, while the builder stays the same for
    // the whole test. Whatever it keeps between builds can therefore affect the next result, which
    // several tests rely on.
    RenderFrame Build() {
        RenderFrame frame;
        builder.Build(frame, Screen::Width(), Screen::Height());
        return frame;
    }
    Testing::EngineHarness harness;
    FrameBuilder builder;
};

// Adds up the instances across batches, since one batch can hold many objects and the number of
// batches does not tell how many are drawn.
std::size_t CountInstances(const std::vector<MeshBatch>& batches) {
    std::size_t n = 0;
    for (const auto& b : batches) n += b.instances.size();
    return n;
}

TEST_F(FrameBuilderTest, GroupsRenderersByMeshWhateverTheirColours) {
    const MeshPtr capsule = Primitives::Capsule(0.2f, 0.6f), box = Primitives::Box(Vec3(1));
    // Seven different reds are spread over 300 objects, so batches split by colour would give more
    // than one for the capsule.
    for (int i = 0; i < 300; ++i) Testing::MakeMesh("u", capsule, {float(i % 7) / 7, 0.5f, 1, 1}, {float(i), 0, 0});
    for (int i = 0; i < 5; ++i) Testing::MakeMesh("b", box, Color::White(), {0, float(i), 0});
    Testing::MakeMesh("glass", box, {1, 1, 1, 0.5f}, {0, 0, 3});
    // With alpha 0 this box must appear in neither list: the opaque box batch stays at 5 instances
    // and the transparent one at 1.
    Testing::MakeMesh("invisible", box, {1, 1, 1, 0.0f}, {0, 0, 4});
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.opaque.size(), 2u);
    EXPECT_EQ(frame.opaque[0].mesh, capsule);
    EXPECT_EQ(frame.opaque[0].instances.size(), 300u);
    EXPECT_EQ(frame.opaque[1].instances.size(), 5u);
    ASSERT_EQ(frame.transparent.size(), 1u);
    EXPECT_EQ(frame.transparent[0].instances.size(), 1u);
    // The instance carries the object's world matrix and colour.
    EXPECT_FLOAT_EQ(frame.opaque[0].instances[5].model[3].x, 5.0f);
    // Instance 1 was made with i = 1, so its red is 1/7. Checking by index relies on instances
    // keeping the order in which the objects were created.
    EXPECT_FLOAT_EQ(frame.opaque[0].instances[1].color.r, 1.0f / 7);
}

TEST_F(FrameBuilderTest, BobLiftsTheDrawnMeshByTheGameTimeAndLeavesTheTransform) {
    const MeshPtr capsule = Primitives::Capsule(0.2f, 0.6f);
    GameObject& still = Testing::MakeMesh("still", capsule, Color::White(), {0, 0, 0});
    GameObject& hopping = Testing::MakeMesh("hopping", capsule, Color::White(), {1, 0.5f, 0});
    hopping.GetComponent<MeshRenderer>()->SetBob({0.2f, 0.5f, 0.25f});
    harness.RunFrames(7);
    // The time is read after the last frame and before the build, with no frame between, so the
    // builder and the expected value use the same time.
    const double t = Time::time();
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.opaque.size(), 1u);
    ASSERT_EQ(frame.opaque[0].instances.size(), 2u);
    // The starting values fail the checks below if either instance is missing: 0 is not above 0.5,
    // and -1 is not 0.
    float lifted = 0.0f, ground = -1.0f;
    for (const auto& instance : frame.opaque[0].instances)
        (instance.model[3].x == 1.0f ? lifted : ground) = instance.model[3].y;
    // The three bob values act as height, period and phase. The mesh rises from its own y of 0.5
    // by 0.2 times a rectified sine, which gives one hop every 0.5 seconds. At t = 0 the phase of
    // 0.25 would give 0.5 + 0.2 * sin(pi / 4), about 0.641.
    const float expected = 0.5f + 0.2f * float(std::abs(std::sin(3.14159265358979 * (t / 0.5 + 0.25))));
    EXPECT_NEAR(lifted, expected, 1e-5f);
    EXPECT_GT(lifted, 0.5f);
    EXPECT_FLOAT_EQ(ground, 0.0f);
    // The lift exists in the drawn matrix alone, so game code that reads the position still gets
    // 0.5.
    EXPECT_FLOAT_EQ(hopping.transform().position().y, 0.5f);
    EXPECT_FLOAT_EQ(still.transform().position().y, 0.0f);
}

TEST_F(FrameBuilderTest, OnlyLiveRenderersAreDrawn) {
    const MeshPtr m = Primitives::Box(Vec3(1));
    GameObject& a = Testing::MakeMesh("a", m, Color::White(), {0, 0, 0});
    GameObject& b = Testing::MakeMesh("b", m, Color::White(), {1, 0, 0});
    GameObject& c = Testing::MakeMesh("c", m, Color::White(), {2, 0, 0});
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", parent);
    child.AddComponent<MeshRenderer>(m);
    // The four are a, b, c and the child. Each is then taken out in a different way: inactive
    // object, disabled renderer, inactive parent and destruction.
    EXPECT_EQ(CountInstances(Build().opaque), 4u);
    a.SetActive(false);
    b.GetComponent<MeshRenderer>()->SetEnabled(false);
    parent.SetActive(false);
    Destroy(c);
    // Destroy is given a frame to take effect before the count.
    harness.RunFrames(1);
    EXPECT_EQ(CountInstances(Build().opaque), 0u);
    a.SetActive(true);
    // A mesh nobody draws any more leaves the frame (so its GPU copy can go).
    RenderFrame frame = Build();
    EXPECT_EQ(CountInstances(frame.opaque), 1u);
    EXPECT_EQ(frame.opaque.size(), 1u);
}

TEST_F(FrameBuilderTest, AnyFrameCanBeHandedInWhateverWasBuiltBefore) {
    const MeshPtr box = Primitives::Box(Vec3(1)), capsule = Primitives::Capsule(0.2f, 0.6f);
    Testing::MakeMesh("a", box, Color::White(), {0, 0, 0});
    GameObject& b = Testing::MakeMesh("b", capsule, Color::White(), {1, 0, 0});
    RenderFrame kept;
    builder.Build(kept, Screen::Width(), Screen::Height());
    ASSERT_EQ(kept.opaque.size(), 2u);
    // A fresh frame, then the kept one again after a mesh went away: each gets exactly what
    // the scene shows, with no batch of another frame's making.
    const RenderFrame fresh = Build();
    ASSERT_EQ(fresh.opaque.size(), 2u);
    EXPECT_EQ(CountInstances(fresh.opaque), 2u);
    DestroyImmediate(b);
    builder.Build(kept, Screen::Width(), Screen::Height());
    // A capsule batch that was merely emptied would still be in the list and make this 2, so
    // batches without instances have to be removed.
    ASSERT_EQ(kept.opaque.size(), 1u);
    EXPECT_EQ(kept.opaque[0].mesh, box);
    EXPECT_EQ(kept.opaque[0].instances.size(), 1u);
}

TEST_F(FrameBuilderTest, CamerasAndLightComeFromTheScene) {
    // A scene without a camera still builds and gives an empty list.
    EXPECT_TRUE(Build().cameras.empty());
    GameObject& camObject = GameObject::Create("cam");
    Camera& cam = camObject.AddComponent<Camera>();
    cam.SetBackgroundColor({0.1f, 0.2f, 0.3f, 1});
    GameObject& lightObject = GameObject::Create("light");
    lightObject.AddComponent<Light>().SetIntensity(0.4f);
    lightObject.transform().SetLocalEulerAngles({90, 0, 0});  // straight down
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].clearColor, Color(0.1f, 0.2f, 0.3f, 1));
    // Turning 90 degrees about X takes the forward axis from +Z to -Y. The frame's direction is
    // thus the way the light travels, not the way towards it.
    EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.4f);
}

TEST_F(FrameBuilderTest, WorldLabelsFaceTheCamera) {
    GameObject& camObject = GameObject::Create("cam");
    camObject.AddComponent<Camera>();
    camObject.transform().SetPosition({0, 9, -9});
    camObject.transform().LookAt({0, 0, 0});
    GameObject& labelObject = GameObject::Create("label");
    WorldText& label = labelObject.AddComponent<WorldText>();
    label.SetText("12");
    labelObject.transform().SetPosition({0, 1, 0});
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.worldQuads.size(), 1u);
    const auto& v = frame.worldQuads[0].vertices;
    ASSERT_EQ(v.size(), 12u);  // two glyphs
    // The quad's plane is perpendicular to the camera's forward.
    const Vec3 forward = camObject.transform().forward();
    // The cross product of two edges of the first triangle gives the normal of the label's plane.
    // The camera looks down at 45 degrees, so a label left upright would give a dot product of
    // about 0.71, not 1. The sign is dropped because it depends on the order of the vertices.
    const Vec3 n = glm::normalize(glm::cross(v[1].position - v[0].position, v[2].position - v[0].position));
    EXPECT_NEAR(std::abs(glm::dot(n, forward)), 1.0f, 1e-4f);
    // Texture coordinates are normalised into the atlas.
    for (const auto& vertex : v) EXPECT_TRUE(vertex.uv.x >= 0 && vertex.uv.x <= 1 && vertex.uv.y >= 0 && vertex.uv.y <= 1);
}

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method. Horizontal uses 0 for left and 1 for right, vertical 0
    // for bottom and 1 for top, and radial starts at the bottom for 0, the right for 1 and the top
    // for 2.
    int origin;
    bool clockwise;
    float amount;
    Vec2 insideCorner;  // a corner of the rect that must be covered (relative, 0..1)
};

// Corners have y pointing up, so {0, 1} is the top left. A quarter turn from the top covers the
// upper right part when clockwise, hence {1, 1}, and the upper left part otherwise, hence {0, 1}.
const FillCase kFillCases[] = {
    {"horizontalLeftHalf", FillMethod::Horizontal, 0, true, 0.5f, {0, 1}},
    {"horizontalRightQuarter", FillMethod::Horizontal, 1, true, 0.25f, {1, 0}},
    {"verticalBottom", FillMethod::Vertical, 0, true, 0.75f, {0, 0}},
    {"verticalTop", FillMethod::Vertical, 1, true, 0.3f, {1, 1}},
    {"radialTopClockwiseQuarter", FillMethod::Radial360, 2, true, 0.25f, {1, 1}},
    {"radialTopCounterClockwiseQuarter", FillMethod::Radial360, 2, false, 0.25f, {0, 1}},
    {"radialBottomEighth", FillMethod::Radial360, 0, true, 0.125f, {0, 0}},
    {"radialRightFiveEighths", FillMethod::Radial360, 1, true, 0.625f, {0, 0}},
    {"radialFull", FillMethod::Radial360, 3, true, 1.0f, {1, 1}},
};

class ImageFill : public ::testing::TestWithParam<FillCase> {
protected:
    Testing::EngineHarness harness;
    FrameBuilder builder;
};

TEST_P(ImageFill, CoversTheFilledShareOfTheRectangle) {
    const FillCase& c = GetParam();
    Screen::Set(1080, 1920, 160.0f);  // one canvas unit per pixel
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    // The layout is updated by hand because this test runs no frames before it builds.
    canvasObject.AddComponent<Canvas>().UpdateLayout();
    RectTransform& rt = Testing::MakeUiRect(canvasObject, "Image", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image& image = rt.gameObject().AddComponent<Image>();
    image.SetType(ImageType::Filled);
    image.SetFillMethod(c.method);
    image.SetFillOrigin(c.origin);
    image.SetFillClockwise(c.clockwise);
    image.SetFillAmount(c.amount);
    RenderFrame frame;
    builder.Build(frame, 1080, 1920);
    ASSERT_EQ(frame.overlay.size(), 1u);
    const auto& v = frame.overlay[0].vertices;
    double area = 0.0;
    // The vertices form a plain triangle list, three per triangle, and half the cross product of
    // two edges is a triangle's area. Overlapping triangles would count twice and break the sum. A
    // quarter fill of the 200 by 200 rectangle must give 10000.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec3 e1 = v[i + 1].position - v[i].position, e2 = v[i + 2].position - v[i].position;
        area += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5;
    }
    EXPECT_NEAR(area, c.amount * 200.0 * 200.0, 1.0);
    // The fill starts where its origin says: that corner of the rectangle is covered.
    const Vec2 corner = Vec2(440, 860) + c.insideCorner * 200.0f;
    // The probe moves 2 percent from the corner towards the centre, to keep off the outline:
    // corner (640, 1060) becomes (638, 1058).
    const Vec2 probe = corner + (Vec2(540, 960) - corner) * 0.02f;
    bool covered = false;
    for (std::size_t i = 0; i + 2 < v.size() && !covered; i += 3) {
        const Vec2 a(v[i].position), b(v[i + 1].position), d(v[i + 2].position);
        // The sign tells on which side of the line from p to q the point r lies.
        auto side = [](Vec2 p, Vec2 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
        const float s1 = side(a, b, probe), s2 = side(b, d, probe), s3 = side(d, a, probe);
        // Equal signs on all three edges mean the probe is inside, for either winding. Zero counts
        // as inside, which matters for radialBottomEighth: its 45 degree sweep ends on the very
        // diagonal that holds the probe.
        covered = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    }
    EXPECT_TRUE(covered);
}

// The generator turns each case's name into the test's name, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ImageFill, ::testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameBuilderTest, CanvasGroupAlphaFadesImagesAndTexts) {
    Screen::Set(1080, 1920, 160.0f);
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>().UpdateLayout();
    canvasObject.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    RectTransform& a = Testing::MakeUiRect(canvasObject, "Image", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    a.gameObject().AddComponent<Image>().SetColor({1, 1, 1, 0.8f});
    RectTransform& b = Testing::MakeUiRect(canvasObject, "Text", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    b.gameObject().AddComponent<Text>().SetText("A<color=#00ff00>B</color>");
    const RenderFrame frame = Build();
    ASSERT_EQ(frame.overlay.size(), 2u);  // the image, then the glyphs
    // The image's own alpha is multiplied by the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(frame.overlay[0].vertices[0].color.a, 0.4f);
    // Two glyphs of six vertices each, since the colour tags draw nothing. Vertex 6 is therefore
    // the first one of B, which takes its green from the tag but must still be faded by the group.
    ASSERT_EQ(frame.overlay[1].vertices.size(), 12u);
    EXPECT_FLOAT_EQ(frame.overlay[1].vertices[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(frame.overlay[1].vertices[6].color.a, 0.5f);
    EXPECT_FLOAT_EQ(frame.overlay[1].vertices[6].color.g, 1.0f);
}

TEST_F(FrameBuilderTest, SpritesComeFromPngResourcesAndMissingOnesDrawPlain) {
    Screen::Set(1080, 1920, 160.0f);
    Testing::TempDir assets;
    // The root is shared by the whole program, so it is kept here and put back once the builds are
    // done. That happens before the first ASSERT, which could otherwise leave the test with the
    // root still pointing at a temporary folder.
    const auto previousRoot = Resources::root();
    Resources::SetRoot(assets.path());
    std::filesystem::create_directories(assets.path() / "Ui");
    Bitmap(8, 4, Color::Red()).SavePng(assets.path() / "Ui" / "bar.png");

    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>().UpdateLayout();
    RectTransform& a = Testing::MakeUiRect(canvasObject, "Bar", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // The sprite is copied before its region is changed, so the object that FromResource returned
    // keeps its own region.
    auto sprite = std::make_shared<Sprite>(*Sprite::FromResource("Ui/bar"));
    sprite->region = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half
    a.gameObject().AddComponent<Image>().SetSprite(sprite);
    RectTransform& b = Testing::MakeUiRect(canvasObject, "Missing", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto missing = std::make_shared<Sprite>();
    missing->path = "Ui/none";
    b.gameObject().AddComponent<Image>().SetSprite(missing);

    RenderFrame frame = Build();
    // The second build looks for the missing sprite again, which is what lets the last check show
    // that the message is not repeated.
    Build();
    Resources::SetRoot(previousRoot);
    ASSERT_EQ(frame.overlay.size(), 2u);
    ASSERT_TRUE(frame.overlay[0].texture);
    EXPECT_EQ(frame.overlay[0].texture->width(), 8);
    // The limits start reversed, so the vertices can move them inwards to the real range. The
    // region starts at 0.5 and is 0.5 wide, so u must run from 0.5 to 1.
    float minU = 1, maxU = 0;
    for (const auto& v : frame.overlay[0].vertices) {
        minU = std::min(minU, v.uv.x);
        maxU = std::max(maxU, v.uv.x);
    }
    EXPECT_FLOAT_EQ(minU, 0.5f);
    EXPECT_FLOAT_EQ(maxU, 1.0f);
    EXPECT_FALSE(frame.overlay[1].texture);  // plain rectangle
    EXPECT_EQ(harness.capture().Count("Sprite not found: Ui/none"), 1u);  // once, not per frame
}

}  // namespace
}  // namespace Eng
