// End to end: the home, completed and failed screens at 540 x 960 as a player sees them,
// against reference pictures within a tolerance. scripts/update-references draws them anew
// (look at them before committing them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/scenes/FadingSplash.h"
#include "content/scenes/Scenes.h"
#include "engine/core/Application.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBus.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Bitmap.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "src/autoplay/AutoPlayer.h"
#include "src/levels/GameWindow.h"
#include "src/levels/HomeWindow.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/LevelCompletedWindow.h"
#include "src/levels/LevelFailedWindow.h"
#include "src/levels/LevelSignals.h"
#include "src/levels/revive/ReviveWindow.h"
#include "src/startup/GameStartup.h"
#include "src/ui/UiBuilder.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/UiTaps.h"

namespace Mobrush {
namespace {

using namespace Halvren::LevelBased;

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Frames of the scripted run's pictures: after the first main level's start (the crowds close
// on a gate, choices on it and on its way) and after its finish (the crowds met).
constexpr int kMidRunFrames = 330;
constexpr int kFightFrames = 197;

std::filesystem::path ReferenceFolder() { return std::filesystem::path(__FILE__).parent_path() / "reference"; }

class LookReference : public ::testing::Test {
protected:
    void SetUp() override {
        Eng::Screen::Set(kWidth, kHeight, 160.0f);
        platform = std::make_unique<Eng::HeadlessPlatform>();
        if (!platform->EnsureGraphics()) GTEST_SKIP() << "No EGL display for headless drawing: " << platform->failureReason();
        Eng::RenderSettings settings;
        settings.msaaSamples = 4;
        platform->SetRenderSettings(settings);
    }
    void TearDown() override { platform.reset(); }

    void Boot() {
        Content::RegisterScenes();
        Vorn::Core::StartGame(harness.engine());
        ASSERT_TRUE(harness.RunUntil([] { return Eng::ProjectContext::IsBuilt(); }, 5));
    }
    template <class W>
    W* Open() {
        for (const auto& window : Eng::ProjectContext::Get().Resolve<Vorn::Ui::UiBuilder>()->CurrentWindows())
            if (auto* w = dynamic_cast<W*>(window.Get())) return w;
        return nullptr;
    }
    bool SplashGone() {
        auto splashes = harness.engine().scenes().FindObjectsOfType<Content::FadingSplash>(true);
        return splashes.size() == 1 && !splashes[0]->gameObject().activeSelf();
    }
    void Fire(auto signal) { Eng::ProjectContext::Get().Resolve<Eng::SignalBus>()->Fire(signal); }

    // The picture now against reference/<name>.png; MOBRUSH_UPDATE_REFERENCES=1 writes it.
    void ExpectPicture(const std::string& name) {
        const Eng::Bitmap picture = platform->Capture();
        const auto reference = ReferenceFolder() / (name + ".png");
        const char* update = std::getenv("MOBRUSH_UPDATE_REFERENCES");
        if ((update && *update == '1') || !std::filesystem::exists(reference)) {
            std::filesystem::create_directories(reference.parent_path());
            picture.SavePng(reference);
            ADD_FAILURE() << "Reference picture written to " << reference
                          << "; look at it and commit it, then run the test again";
            return;
        }
        const Eng::Bitmap expected = Eng::Bitmap::LoadPng(reference);
        ASSERT_EQ(picture.width(), expected.width());
        ASSERT_EQ(picture.height(), expected.height());
        const Eng::Bitmap::Difference d = Eng::Bitmap::Compare(picture, expected, 32);
        // Rasterisers differ in edge pixels and rounding, and a frame more or less of the
        // camera's drift moves edges a little; a window missing, a broken pass or a wrong
        // colour changes tens of thousands.
        const std::size_t allowed = static_cast<std::size_t>(kWidth * kHeight) / 50;
        if (d.pixelsOver > allowed || d.meanChannel > 3.0) {
            const auto actual = std::filesystem::temp_directory_path() / ("mobrush_" + name + "_actual.png");
            picture.SavePng(actual);
            ADD_FAILURE() << name << " differs from " << reference << ": " << d.pixelsOver
                          << " pixels over the threshold (allowed " << allowed << "), mean difference "
                          << d.meanChannel << "; this run's picture is " << actual
                          << " (scripts/update-references draws the references anew when the change is meant)";
        }
    }

    Eng::Testing::EngineHarness harness;
    std::unique_ptr<Eng::HeadlessPlatform> platform;
};

TEST_F(LookReference, HomeCompletedAndFailedScreensMatchTheirPictures) {
    Boot();
    // The home screen once the splash has faded and the home window has popped in.
    ASSERT_TRUE(harness.RunUntil([&] { return Open<HomeWindow>() != nullptr && SplashGone(); }, 600));
    harness.RunFrames(30);
    ExpectPicture("home_540x960");

    Eng::Testing::TapScreen(harness, {270.0f, 480.0f});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<GameWindow>() != nullptr; }, 60));
    Fire(LevelCompleting{});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<LevelCompletedWindow>() != nullptr; }, 300));
    harness.RunFrames(40);  // it pops in
    ExpectPicture("completed_540x960");

    Eng::Testing::TapObject(harness, Open<LevelCompletedWindow>()->nextButton->gameObject());
    ASSERT_TRUE(harness.RunUntil([&] { return Open<HomeWindow>() != nullptr; }, 600));
    harness.RunFrames(30);
    Eng::Testing::TapScreen(harness, {270.0f, 480.0f});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<GameWindow>() != nullptr; }, 60));
    Fire(LevelFailing{});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<LevelFailedWindow>() != nullptr; }, 300));
    harness.RunFrames(40);
    ExpectPicture("failed_540x960");
}

// The revive offer over a failed main level (the tutorial offers none), a second into its
// countdown.
TEST_F(LookReference, TheReviveOfferMatchesItsPicture) {
    Boot();
    ASSERT_TRUE(harness.RunUntil([&] { return Open<HomeWindow>() != nullptr && SplashGone(); }, 600));
    harness.RunFrames(30);
    Eng::Testing::TapScreen(harness, {270.0f, 480.0f});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<GameWindow>() != nullptr; }, 60));
    Fire(LevelCompleting{});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<LevelCompletedWindow>() != nullptr; }, 300));
    harness.RunFrames(40);
    Eng::Testing::TapObject(harness, Open<LevelCompletedWindow>()->nextButton->gameObject());
    ASSERT_TRUE(harness.RunUntil([&] { return Open<HomeWindow>() != nullptr; }, 600));
    harness.RunFrames(30);
    Eng::Testing::TapScreen(harness, {270.0f, 480.0f});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<GameWindow>() != nullptr; }, 60));
    Fire(ProcessFail{});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<ReviveWindow>() != nullptr; }, 10));
    harness.RunFrames(70);
    ExpectPicture("revive_540x960");
}

// Both crowds stand where the home camera sees them, clear of the title and the hint.
TEST_F(LookReference, TheHomeCameraSeesBothCrowdsPlaceholders) {
    Boot();
    ASSERT_TRUE(harness.RunUntil([&] { return Open<HomeWindow>() != nullptr && SplashGone(); }, 600));
    harness.RunFrames(240);  // the drift has swung a while
    const Eng::Camera* camera = Eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (const Eng::Vec3 placeholder : {Eng::Vec3{-2.0f, 0.0f, 0.0f}, Eng::Vec3{2.0f, 0.0f, 0.0f}}) {
        // A crowd spreads about a unit around its placeholder.
        for (const Eng::Vec3 edge : {Eng::Vec3{-1.0f, 0.0f, -1.0f}, Eng::Vec3{1.0f, 0.0f, 1.0f}, Eng::Vec3{0.0f, 0.8f, 0.0f}}) {
            const Eng::Vec3 v = camera->WorldToViewportPoint(placeholder + edge);
            EXPECT_GT(v.z, 0.0f);
            EXPECT_GT(v.x, 0.02f) << placeholder.x;
            EXPECT_LT(v.x, 0.98f) << placeholder.x;
            // Above the "Tap to play" hint (the lowest fifth) and below the title.
            EXPECT_GT(v.y, 0.2f) << placeholder.x;
            EXPECT_LT(v.y, 0.7f) << placeholder.x;
        }
    }
}

// Real play, as the scripted player plays it (the game seeded 1): the expert through the
// tutorial and into the first main level, pictured among the gates, in the fight at the finish
// and on the completed window; then an idle player on the next level, pictured on the failed
// window.
TEST_F(LookReference, ScriptedPlayMatchesItsPicturesAmongTheGatesInTheFightAndAtBothEnds) {
    Eng::Random::InitState(1);
    Boot();
    auto bus = Eng::ProjectContext::Get().Resolve<Eng::SignalBus>();
    int finishes = 0;
    auto finishToken = bus->SubscribeScoped<LevelFinish>([&] { ++finishes; });
    auto levelNumber = [] { return Eng::ProjectContext::Get().Resolve<ILevelProvider>()->CurrentLevelNumber(); };
    using Halvren::Mobrush::Autoplay::AutoPlayer;
    using Halvren::Mobrush::Autoplay::AutoPlayOptions;
    using Halvren::Mobrush::Autoplay::Strategy;
    auto player = std::make_unique<AutoPlayer>(harness.engine(), AutoPlayOptions{Strategy::Expert, 1, std::nullopt, {}});

    // Past the tutorial, into the first main level's run.
    ASSERT_TRUE(harness.RunUntil([&] { return levelNumber() == 2 && Open<GameWindow>() != nullptr; }, 20000));
    finishes = 0;
    harness.RunFrames(kMidRunFrames);
    ExpectPicture("midrun_540x960");
    ASSERT_TRUE(harness.RunUntil([&] { return finishes > 0; }, 20000));
    harness.RunFrames(kFightFrames);
    ExpectPicture("fight_540x960");
    ASSERT_TRUE(harness.RunUntil([&] { return Open<LevelCompletedWindow>() != nullptr; }, 20000));
    harness.RunFrames(40);
    ExpectPicture("completed_play_540x960");

    player = std::make_unique<AutoPlayer>(harness.engine(), AutoPlayOptions{Strategy::Idle, 2, std::nullopt, {}});
    ASSERT_TRUE(harness.RunUntil([&] { return Open<LevelFailedWindow>() != nullptr; }, 30000));
    harness.RunFrames(40);
    ExpectPicture("failed_play_540x960");
    player.reset();
}

}  // namespace
}  // namespace Mobrush
