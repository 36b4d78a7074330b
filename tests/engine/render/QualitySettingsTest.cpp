// Quality levels: the table, the running engine's level, what each level changes in a frame
// and in the drawn picture.
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

#include "engine/render/FrameBuilder.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"
#include "tests/support/EngineHarness.h"

namespace Eng {
namespace {

// The switches here run in a fixed order, as later checks build on earlier ones: a cheap switch to
// level 0, a full switch to level 1, two rejected levels, then a restart.
TEST(QualitySettings, LevelsBelongToTheRunningEngineAndOnlyExpensiveSwitchesMoveTheScale) {
    Testing::EngineHarness harness;
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::defaultLevel());
    EXPECT_EQ(QualitySettings::resolutionScale(), 1.0f);
    // A budget of -1 means no limit: at this same default level the next test draws all of its
    // 2400 particles.
    EXPECT_EQ(QualitySettings::particleBudget(), -1);

    // Passing false makes this a cheap switch. The level and the particle budget change at once,
    // while the resolution scale stays at 1 although level 0 has a scale of its own.
    QualitySettings::SetQualityLevel(0, false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(QualitySettings::particleBudget(), 300);
    EXPECT_EQ(QualitySettings::resolutionScale(), 1.0f);  // waits for an expensive switch
    // Leaving out the second argument allows the expensive part, so the scale of level 1 applies
    // straight away.
    QualitySettings::SetQualityLevel(1);
    EXPECT_EQ(QualitySettings::resolutionScale(), 0.75f);

    // Three names give the valid levels 0 to 2. A rejected level throws before anything is stored,
    // so level 1 is still current afterwards.
    EXPECT_THROW(QualitySettings::SetQualityLevel(3), std::out_of_range);
    EXPECT_THROW(QualitySettings::SetQualityLevel(-1), std::out_of_range);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);

    // The chosen level lives as long as the engine run, so a restart brings back the defaults and
    // one test cannot leak its level into the next.
    harness.Restart();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::defaultLevel());
    EXPECT_EQ(QualitySettings::resolutionScale(), 1.0f);
}

TEST(QualitySettings, TheParticleBudgetThinsEverySystemEvenlyAndTheFrameCarriesTheScale) {
    Testing::EngineHarness harness;
    // Builds a system whose whole burst falls at time zero. Simulate(0) emits it without advancing
    // time, and the cap of 5000 lies far above both counts, so the budget alone can thin the
    // particles.
    auto make = [](const char* name, int count, Vec3 at) -> ParticleSystem& {
        ParticleSystem::Settings s;
        s.bursts = {{0.0f, count}};
        s.maxParticles = 5000;
        s.fadeOut = false;
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        ParticleSystem& ps = go.AddComponent<ParticleSystem>(s);
        ps.Simulate(0.0f);
        return ps;
    };
    ParticleSystem& big = make("big", 1800, {0, 0, 0});
    make("small", 600, {50, 0, 0});
    FrameBuilder builder;
    RenderFrame frame;

    builder.Build(frame, 100, 100);
    EXPECT_EQ(frame.particles.size(), 2400u);
    EXPECT_EQ(frame.worldScale, 1.0f);

    // The budget of 300 for 2400 particles keeps one in eight: 1800 gives 225 and 600 gives 75.
    // The same frame is built into again, so Build has to replace the old particles, not add to
    // them.
    QualitySettings::SetQualityLevel(0);
    builder.Build(frame, 100, 100);
    ASSERT_EQ(frame.particles.size(), 300u);
    EXPECT_EQ(frame.worldScale, 0.5f);
    // Each system keeps its share: a quarter of the particles drawn are the small one's.
    std::size_t fromSmall = 0;
    // No time has passed since the burst, so the particles still sit exactly on their system's
    // position and an exact comparison can tell the two systems apart.
    for (const ParticleInstance& p : frame.particles) fromSmall += p.position == Vec3(50, 0, 0);
    EXPECT_EQ(fromSmall, 75u);
    // The simulation is untouched.
    EXPECT_EQ(big.particleCount(), 1800u);
}

TEST(QualitySettings, AScaledWorldIsStretchedOverTheWholePictureUnderAFullSizeOverlay) {
    Testing::EngineHarness harness;
    MOBRUSH_REQUIRE_GL(context, 80, 120);
    Screen::Set(80, 120, 160.0f);
    GameObject& cam = GameObject::Create("Camera");
    cam.AddComponent<Camera>().SetBackgroundColor(Color::Red());
    cam.transform().SetPosition({0, 0, -3});
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    // With constant pixel size one canvas unit is one pixel, so a line of width 1 placed at 40.5
    // covers column 40 alone.
    canvas.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    canvas.UpdateLayout();
    // A one-pixel white column: a stretched overlay would smear it over its neighbours.
    RectTransform& line = Testing::MakeUiRect(canvasObject, "Line", {0, 0}, {0, 1}, {40.5f, 0}, {1, 0});
    line.gameObject().AddComponent<Image>().SetColor(Color::White());
    harness.RunFrames(1);
    QualitySettings::SetQualityLevel(0);
    Renderer renderer;
    context->BindFramebuffer();
    renderer.Render(context->width(), context->height());
    const Bitmap picture = renderer.Capture(context->width(), context->height());

    // Level 0 halves both sides of the world picture: 80 x 120 becomes 40 x 60.
    EXPECT_EQ(renderer.device().lastStats().worldWidth, 40);
    EXPECT_EQ(renderer.device().lastStats().worldHeight, 60);
    ASSERT_EQ(picture.width(), 80);
    ASSERT_EQ(picture.height(), 120);
    // Two opposite corners and an inner point must all be background red; a world copied without
    // stretching would leave part of the picture uncovered.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{79, 119}, std::pair{20, 60}}) {
        EXPECT_GT(picture.At(x, y)[0], 250) << x << "," << y;
        EXPECT_LT(picture.At(x, y)[1], 5) << x << "," << y;
    }
    // Red and white both have a full red channel, so the green channel is what tells the line from
    // the background.
    EXPECT_GT(picture.At(40, 60)[1], 250);
    EXPECT_LT(picture.At(39, 60)[1], 5);
    EXPECT_LT(picture.At(41, 60)[1], 5);

    // Back at full quality the offscreen target goes and the world is drawn at full size.
    QualitySettings::SetQualityLevel(2);
    renderer.Render(context->width(), context->height());
    EXPECT_EQ(renderer.device().lastStats().worldWidth, 80);
}

}  // namespace
}  // namespace Eng
