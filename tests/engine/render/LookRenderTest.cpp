// The look drawn for real (headless GL): multisampled edges resolved before reading, the sky's
// gradient, fog that takes far things into the horizon, and shadows that darken the ground.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Atmosphere.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Framebuffer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/UnitRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

class LookRender : public ::testing::Test {
protected:
    Bitmap Draw(Renderer& renderer, HeadlessContext& context) {
        harness.RunFrames(1);
        context.BindFramebuffer();
        renderer.Render(context.width(), context.height());
        return renderer.Capture(context.width(), context.height());
    }
    Testing::EngineHarness harness;
};

// Pixels of a black-on-white picture that are neither (edge pixels a multisampled resolve
// blends).
int BlendedPixels(const Bitmap& picture) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.At(x, y)[0] > 20 && picture.At(x, y)[0] < 235) ++n;
    return n;
}

TEST_F(LookRender, MultisampledEdgesAreResolvedBeforeTheyAreRead) {
    MOBRUSH_REQUIRE_GL(context, 128, 128);
    Screen::Set(128, 128, 160.0f);
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<Camera>().SetBackgroundColor(Color::White());
    cam.transform().SetPosition({0, 0, -5});
    // A black wall turned on the view axis: its edges cross the pixel grid at a slant.
    Testing::MakeMesh("Wall", Primitives::Quad(3, 3), Color::Black(), {0, 0, 0}).transform().SetLocalEulerAngles({0, 0, 25});
    Renderer renderer;
    for (const auto& [samples, blended] : {std::pair{1, false}, std::pair{4, true}}) {
        SCOPED_TRACE(samples);
        RenderSettings settings;
        settings.msaaSamples = samples;
        renderer.SetSettings(settings);
        const Bitmap picture = Draw(renderer, *context);
        EXPECT_EQ(renderer.activeSamples() > 1, blended);
        if (blended) EXPECT_GT(BlendedPixels(picture), 100);
        else EXPECT_EQ(BlendedPixels(picture), 0);
        // Whatever the samples, the middle of the wall is black and the corner white.
        EXPECT_LT(picture.At(64, 64)[0], 10);
        EXPECT_GT(picture.At(2, 2)[0], 245);
    }
}

// A multisample resolve writes only into a surface of its own format: an opaque canvas or
// window is RGB8, a 16-bit one RGB565, an sRGB one looks like RGBA8 by its bit counts. Each
// gets the anti-aliased frame without a GL error.
TEST_F(LookRender, MultisampledFramesResolveIntoSurfacesOfEveryColourFormat) {
    MOBRUSH_REQUIRE_GL(context, 128, 128);
    Screen::Set(128, 128, 160.0f);
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<Camera>().SetBackgroundColor(Color::White());
    cam.transform().SetPosition({0, 0, -5});
    Testing::MakeMesh("Wall", Primitives::Quad(3, 3), Color::Black(), {0, 0, 0}).transform().SetLocalEulerAngles({0, 0, 25});
    RenderSettings settings;
    settings.msaaSamples = 4;
    for (const auto& [format, name] : {std::pair<GLenum, const char*>{GL_RGBA8, "RGBA8"}, {GL_RGB8, "RGB8"},
                                       {GL_RGB565, "RGB565"}, {GL_SRGB8_ALPHA8, "SRGB8_ALPHA8"}}) {
        SCOPED_TRACE(name);
        Framebuffer surface(128, 128, 1, format);
        Renderer renderer;
        renderer.SetSettings(settings);
        // Two frames: the second must not stumble over what the first one learnt or made.
        for (int frame = 0; frame < 2; ++frame) {
            harness.RunFrames(1);
            surface.Bind();
            ASSERT_NO_THROW(renderer.Render(128, 128));
            GLint bound = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            EXPECT_EQ(static_cast<GLuint>(bound), surface.handle());
            const Bitmap picture = renderer.Capture(128, 128);
            EXPECT_GT(renderer.activeSamples(), 1);
            EXPECT_GT(BlendedPixels(picture), 100);
            EXPECT_LT(picture.At(64, 64)[0], 10);
            EXPECT_GT(picture.At(2, 2)[0], 245);
        }
    }
}

TEST_F(LookRender, AWorldDrawnAtALowerResolutionIsNotMultisampled) {
    MOBRUSH_REQUIRE_GL(context, 128, 128);
    Screen::Set(128, 128, 160.0f);
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<Camera>().SetBackgroundColor(Color::White());
    cam.transform().SetPosition({0, 0, -5});
    Testing::MakeMesh("Wall", Primitives::Quad(3, 3), Color::Black(), {0, 0, 0});
    QualitySettings::SetQualityLevel(0);  // the world at half the resolution, stretched
    Renderer renderer;
    RenderSettings settings;
    settings.msaaSamples = 4;
    renderer.SetSettings(settings);
    // A multisampled output would refuse the stretched world's blit; the frame is whole.
    const Bitmap picture = Draw(renderer, *context);
    EXPECT_EQ(renderer.activeSamples(), 1);
    EXPECT_LT(picture.At(64, 64)[0], 10);
    EXPECT_GT(picture.At(2, 2)[0], 245);
    QualitySettings::SetQualityLevel(QualitySettings::defaultLevel());
    Draw(renderer, *context);
    EXPECT_GT(renderer.activeSamples(), 1);
}

TEST_F(LookRender, TheSkyGrowsDeeperUpwardsAndTheFogTakesFarThingsIntoTheHorizon) {
    MOBRUSH_REQUIRE_GL(context, 96, 160);
    Screen::Set(96, 160, 160.0f);
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<Camera>().SetFieldOfView(90.0f);
    cam.transform().SetPosition({0, 1, 0});
    Atmosphere& sky = GameObject::Create("Sky").AddComponent<Atmosphere>();
    sky.SetZenith({0.0f, 0.0f, 1.0f, 1.0f});
    sky.SetHorizon({1.0f, 1.0f, 1.0f, 1.0f});
    sky.SetFog(20.0f, 60.0f);
    // Red walls low in the view: one near, one far beyond the fog's end.
    Testing::MakeMesh("Near", Primitives::Quad(1, 1), Color::Red(), {-1.0f, 0.6f, 5.0f});
    Testing::MakeMesh("Far", Primitives::Quad(30, 30), Color::Red(), {12.0f, 0.6f, 100.0f});
    Renderer renderer;
    RenderSettings settings;
    settings.msaaSamples = 1;
    renderer.SetSettings(settings);
    const Bitmap picture = Draw(renderer, *context);
    const std::uint8_t* top = picture.At(48, 2);
    const std::uint8_t* horizon = picture.At(48, 78);
    EXPECT_LT(top[0], horizon[0] - 60);  // deeper blue up high
    EXPECT_GT(top[2], 200);
    EXPECT_GT(horizon[0], 230);          // white at the horizon
    // The near wall keeps its red; the far one is all fog, the horizon's white.
    const Vec3 nearPixel = Camera::main()->WorldToScreenPoint({-1.0f, 0.6f, 5.0f});
    const std::uint8_t* nearWall = picture.At(static_cast<int>(nearPixel.x), picture.height() - 1 - static_cast<int>(nearPixel.y));
    EXPECT_GT(nearWall[0], 100);
    EXPECT_LT(nearWall[1], 60);
    const Vec3 farPixel = Camera::main()->WorldToScreenPoint({12.0f, 0.6f, 100.0f});
    const std::uint8_t* farWall = picture.At(static_cast<int>(farPixel.x), picture.height() - 1 - static_cast<int>(farPixel.y));
    EXPECT_GT(farWall[1], 220);
    // Switched off in the settings: no sky, no fog; the clear colour and plain red.
    settings.atmosphere = false;
    renderer.SetSettings(settings);
    const Bitmap plain = Draw(renderer, *context);
    EXPECT_LT(plain.At(static_cast<int>(farPixel.x), plain.height() - 1 - static_cast<int>(farPixel.y))[1], 60);
}

TEST_F(LookRender, ABlobShadowDarkensTheGroundUnderItsObjectMostAtItsMiddle) {
    MOBRUSH_REQUIRE_GL(context, 128, 128);
    Screen::Set(128, 128, 160.0f);
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<Camera>();
    cam.transform().SetPosition({0, 6, -1});
    cam.transform().LookAt({0, 0, 0});
    Testing::MakeMesh("Ground", Primitives::Plane(20, 20), Color::White(), {0, 0, 0});
    GameObject& caster = GameObject::Create("Caster");
    caster.transform().SetPosition({0, 0.5f, 0});
    caster.AddComponent<BlobShadow>().SetSize({2.0f, 2.0f});
    Renderer renderer;
    RenderSettings settings;
    settings.msaaSamples = 1;
    renderer.SetSettings(settings);
    const Bitmap picture = Draw(renderer, *context);
    const int middle = picture.At(64, 64)[0];
    const int rim = picture.At(64 + 14, 64)[0];
    const int outside = picture.At(120, 120)[0];
    EXPECT_LT(middle, outside - 40);
    EXPECT_LT(middle, rim);
    EXPECT_LT(rim, outside + 1);
    settings.blobShadows = false;
    renderer.SetSettings(settings);
    EXPECT_NEAR(Draw(renderer, *context).At(64, 64)[0], outside, 3);
}

// Counts pixels close to a colour.
int PixelsNear(const Bitmap& picture, int r, int g, int b, int tolerance) {
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const std::uint8_t* p = picture.At(x, y);
            if (std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance) ++n;
        }
    return n;
}

TEST_F(LookRender, AUnitShowsItsEyesOnTheSideItFacesOnly) {
    MOBRUSH_REQUIRE_GL(context, 160, 160);
    Screen::Set(160, 160, 160.0f);
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<Camera>().SetBackgroundColor({0.0f, 1.0f, 0.0f, 1.0f});
    cam.transform().SetPosition({0.0f, 0.45f, -1.6f});
    cam.transform().LookAt({0.0f, 0.4f, 0.0f});
    UnitRenderer& unit = GameObject::Create("Unit").AddComponent<UnitRenderer>(Color{0.95f, 0.25f, 0.25f, 1.0f});
    unit.SetAutoAnimate(false);
    unit.SetCastShadow(false);
    Renderer renderer;
    RenderSettings settings;
    settings.msaaSamples = 1;
    renderer.SetSettings(settings);
    for (const auto& [heading, eyes] : {std::pair{3.14159f, true}, std::pair{0.0f, false}}) {
        SCOPED_TRACE(heading);
        unit.SetHeading(heading);  // facing the camera, then facing away
        const Bitmap picture = Draw(renderer, *context);
        if (std::getenv("MOBRUSH_KEEP_PICTURES"))
            picture.SavePng(std::filesystem::temp_directory_path() / ("mobrush_unit_" + std::to_string(eyes) + ".png"));
        const int whites = PixelsNear(picture, 247, 247, 247, 12);
        const int pupils = PixelsNear(picture, 18, 20, 33, 14);
        EXPECT_EQ(whites > 20 && pupils > 10, eyes) << whites << " white, " << pupils << " dark";
        EXPECT_GT(PixelsNear(picture, 0, 255, 0, 2), 10000);  // the body does not fill the view
    }
}

}  // namespace
}  // namespace Eng
