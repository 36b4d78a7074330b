// Headless drawing: the fixed scene against its reference picture, opaque blending, flipped
// read-back, instanced batches and the camera's projection agreeing with the pixels.
#include "engine/render/Renderer.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Framebuffer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

using Testing::kFixedHeight;
using Testing::kFixedWidth;

// The harness is a member, so a new engine is running before each test body starts, and objects of
// one test do not show up in the picture of another.
class RenderScreenshot : public ::testing::Test {
protected:
    Testing::EngineHarness harness;
};

// Binds the context's framebuffer first, so that drawing and read-back both use it, and takes the
// size from the context, so the picture has the size the test asked for.
Bitmap Draw(Renderer& renderer, HeadlessContext& context) {
    context.BindFramebuffer();
    renderer.Render(context.width(), context.height());
    return renderer.Capture(context.width(), context.height());
}

TEST_F(RenderScreenshot, FixedSceneMatchesTheReferencePicture) {
    MOBRUSH_REQUIRE_GL(context, kFixedWidth, kFixedHeight);
    // The scene sets the screen to the same fixed size as the context, which keeps the camera's
    // aspect and the canvas layout in step with the picture.
    Testing::BuildFixedScene();
    harness.RunFrames(1);
    Renderer renderer;
    // The multisampled path and its resolve, whatever the device would choose by itself.
    RenderSettings settings;
    settings.msaaSamples = 4;
    renderer.SetSettings(settings);
    const Bitmap picture = Draw(renderer, *context);

    const auto reference = Testing::ReferenceFolder() / "fixed_scene.png";
    const char* update = std::getenv("MOBRUSH_UPDATE_REFERENCES");
    // A variable starting with 1, or a missing reference, writes the picture and fails on purpose.
    // A new reference therefore never counts as a pass, and FAIL leaves the test before the
    // comparison.
    if ((update && *update == '1') || !std::filesystem::exists(reference)) {
        std::filesystem::create_directories(reference.parent_path());
        picture.SavePng(reference);
        FAIL() << "Reference picture written to " << reference
               << "; look at it and commit it, then run the test again";
    }
    const Bitmap expected = Bitmap::LoadPng(reference);
    const Bitmap::Difference d = Bitmap::Compare(picture, expected, 24);
    // Rasterisers differ in edge pixels and rounding; a broken pass changes thousands.
    const std::size_t allowed = static_cast<std::size_t>(kFixedWidth * kFixedHeight) / 200;
    // Two limits work together. The count allows 270 * 480 / 200 = 648 pixels beyond the tolerance
    // of 24; the mean catches a faint change everywhere. A shift of 3 in every channel puts no
    // pixel over the tolerance but gives a mean of 3, which is above 1.5.
    if (d.pixelsOver > allowed || d.meanChannel > 1.5) {
        // The failing picture goes to the temporary folder, so the reference stays as it was and
        // the two can be compared by eye.
        const auto actual = std::filesystem::temp_directory_path() / "mobrush_fixed_scene_actual.png";
        picture.SavePng(actual);
        ADD_FAILURE() << "Picture differs from " << reference << ": " << d.pixelsOver
                      << " pixels over the threshold (allowed " << allowed << "), mean difference "
                      << d.meanChannel << "; this run's picture is " << actual;
    }
}

TEST_F(RenderScreenshot, TranslucentDrawingKeepsThePictureOpaque) {
    MOBRUSH_REQUIRE_GL(context, 64, 64);
    Screen::Set(64, 64, 160.0f);
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 0, -3});
    // A translucent wall over the whole view, and a translucent UI panel over that.
    Testing::MakeMesh("Glass", Primitives::Quad(20, 20), {1, 0, 0, 0.3f}, {0, 0, 0});
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>().UpdateLayout();
    RectTransform& panel = Testing::MakeUiRect(canvasObject, "Panel", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    panel.gameObject().AddComponent<Image>().SetColor({0, 0, 1, 0.25f});
    harness.RunFrames(1);
    Renderer renderer;
    const Bitmap picture = Draw(renderer, *context);
    int minAlpha = 255;
    // Searches the whole picture for the lowest alpha, so a single pixel left translucent by the
    // wall or the panel fails the test. The explicit int is needed because At yields bytes and
    // std::min wants both arguments of one type.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) minAlpha = std::min<int>(minAlpha, picture.At(x, y)[3]);
    EXPECT_EQ(minAlpha, 255);
    // The wall did blend: red shows through the sky and blue through the red.
    const std::uint8_t* centre = picture.At(32, 32);
    // Red can reach the centre only from the wall beneath the blue panel, so a panel drawn without
    // blending would leave this channel near zero.
    EXPECT_GT(centre[0], 90);
    EXPECT_GT(centre[2], 90);
}

TEST_F(RenderScreenshot, CaptureHasTheTopRowFirst) {
    MOBRUSH_REQUIRE_GL(context, 40, 80);
    Screen::Set(40, 80, 160.0f);
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>().UpdateLayout();
    // A red band over the upper quarter of the screen, nothing else (no camera: black).
    RectTransform& band = Testing::MakeUiRect(canvasObject, "Band", {0, 0.75f}, {1, 1}, {0, 0}, {0, 0});
    band.gameObject().AddComponent<Image>().SetColor(Color::Red());
    harness.RunFrames(1);
    Renderer renderer;
    const Bitmap picture = Draw(renderer, *context);
    // Anchors count upwards from the bottom, so the band from 0.75 to 1 covers picture rows 0 to
    // 19 of 80. Row 2 is inside it and row 77 is near the bottom; a picture that was not flipped
    // would swap the two results.
    EXPECT_GT(picture.At(20, 2)[0], 250);
    EXPECT_LT(picture.At(20, 77)[0], 5);
}

TEST_F(RenderScreenshot, OneDrawCallPerMeshWhateverTheColours) {
    MOBRUSH_REQUIRE_GL(context, 64, 64);
    Screen::Set(64, 64, 160.0f);
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 20, -20});
    cam.transform().LookAt({0, 0, 0});
    // Both meshes are made once and shared through their pointers. Building one inside the loop
    // would give each object its own mesh, and the draw call count would no longer show batching.
    const MeshPtr capsule = Primitives::Capsule(0.2f, 0.6f);
    const MeshPtr box = Primitives::Box(Vec3(0.5f));
    for (int i = 0; i < 1000; ++i) {
        // Neighbouring units alternate in colour, so a batch that broke at a change of colour
        // would need far more than two draw calls.
        const Color c = i % 2 ? Color{0.2f, 0.45f, 1, 1} : Color{0.95f, 0.25f, 0.25f, 1};
        // Lays the units out 40 to a row in 25 rows, half a unit apart. Number 41, for example, is
        // column 1 of row 1, at x -9.5 and z -5.5.
        Testing::MakeMesh("Unit", capsule, c, {static_cast<float>(i % 40) * 0.5f - 10, 0.3f, static_cast<float>(i / 40) * 0.5f - 6});
    }
    for (int i = 0; i < 3; ++i) Testing::MakeMesh("Crate", box, Color::White(), {static_cast<float>(i), 0, 0});
    harness.RunFrames(1);
    Renderer renderer;
    Draw(renderer, *context);
    const auto& stats = renderer.device().lastStats();
    // One call draws the 1000 capsules and one the 3 crates, which makes 1003 instances. Triangles
    // are counted per instance, not per mesh.
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.instances, 1003u);
    EXPECT_EQ(stats.triangles, 1000u * capsule->triangleCount() + 3u * box->triangleCount());
}

TEST_F(RenderScreenshot, WorldToScreenPointLandsOnTheDrawnPixel) {
    MOBRUSH_REQUIRE_GL(context, 120, 200);
    Screen::Set(120, 200, 160.0f);
    GameObject& camObject = GameObject::Create("Camera");
    // The camera is kept by reference because the same one that drew the picture must answer the
    // projection questions afterwards.
    Camera& cam = camObject.AddComponent<Camera>();
    cam.SetBackgroundColor(Color::Black());
    camObject.transform().SetPosition({1, 4, -6});
    camObject.transform().LookAt({0, 0, 3});
    // The markers lie left, right and straight ahead at different heights and depths, so an error
    // in either axis or in the perspective moves at least one of them off its pixel.
    const Vec3 points[] = {{-2, 0, 2}, {2.5f, 1, 6}, {0, 0, 10}};
    for (const Vec3& p : points) Testing::MakeMesh("Marker", Primitives::Sphere(0.25f), Color::White(), p);
    GameObject& lightObject = GameObject::Create("Light");
    Light& light = lightObject.AddComponent<Light>();
    light.SetAmbient(Color::White());  // flat white, whatever the facing
    harness.RunFrames(1);
    Renderer renderer;
    const Bitmap picture = Draw(renderer, *context);
    for (const Vec3& p : points) {
        const Vec3 s = cam.WorldToScreenPoint(p);
        // Screen points count y from the bottom and picture rows count from the top. With a height
        // of 200, a y of 150.4 becomes row 200 - 1 - 150 = 49.
        const int x = static_cast<int>(s.x), y = picture.height() - 1 - static_cast<int>(s.y);
        // This has to be an ASSERT: it leaves the test before a point outside the picture is used
        // to read a pixel.
        ASSERT_TRUE(x >= 0 && x < picture.width() && y >= 0 && y < picture.height());
        EXPECT_GT(picture.At(x, y)[0], 200) << "marker at " << p.x << "," << p.y << "," << p.z;
    }
}

}  // namespace
}  // namespace Eng
