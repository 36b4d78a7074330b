// End to end: the whole game headless with its mix captured: the music from the game scene
// on, and the home window's music toggle tapped as a finger does: the music falls silent and
// the toggle's tap is heard alone, at its time and pitch.
#include <gtest/gtest.h>

#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBus.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/levels/HomeWindow.h"
#include "src/sounds/ISounds.h"
#include "src/sounds/SoundObject.h"
#include "src/startup/GameStartup.h"
#include "src/ui/UiBuilder.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/UiTaps.h"

namespace Mobrush {
namespace {

using namespace Eng::Audio::Testing;

constexpr int kFrame = 735;  // output frames per 60 Hz frame

Halvren::LevelBased::HomeWindow* OpenHomeWindow() {
    for (const auto& window : Eng::ProjectContext::Get().Resolve<Vorn::Ui::UiBuilder>()->CurrentWindows())
        if (auto* home = dynamic_cast<Halvren::LevelBased::HomeWindow*>(window.Get()); home && home->started())
            return home;
    return nullptr;
}

TEST(Sound, TheCapturedRunHoldsTheMusicUntilTheHomeWindowsToggleSilencesItAndItsTapAlone) {
    Eng::Testing::EngineHarness harness;
    const auto file = harness.dataDir() / "run.wav";
    Eng::Audio::AudioSystem::Current().CaptureTo(file);
    Content::RegisterScenes();
    Vorn::Core::StartGame(harness.engine());
    ASSERT_TRUE(harness.RunUntil([] { return Eng::ProjectContext::IsBuilt(); }, 5));
    auto& container = Eng::ProjectContext::Get();
    std::int64_t loadedFrame = -1;
    container.Resolve<Eng::SignalBus>()->Subscribe<Halvren::Flow::GameSceneLoaded>(
        [&] { loadedFrame = Eng::Time::frameCount(); });
    ASSERT_TRUE(harness.RunUntil([&] { return loadedFrame >= 0 && OpenHomeWindow(); }, 600));
    harness.RunFrames(60);

    Eng::GameObject* toggle = OpenHomeWindow()->gameObject().Find("SafeArea/SettingsToggles/SoundToggles/MusicToggle");
    ASSERT_NE(toggle, nullptr);
    const std::int64_t pressFrame = Eng::Time::frameCount() + 1;
    Eng::Testing::TapObject(harness, *toggle);
    const std::int64_t tapFrame = Eng::Time::frameCount();  // the release: the click
    auto sounds = container.Resolve<Vorn::Sound::ISounds>();
    EXPECT_FALSE(sounds->MusicEnabled());
    EXPECT_TRUE(sounds->SoundsEnabled());
    EXPECT_NE(OpenHomeWindow(), nullptr) << "the toggle's tap does not start the level";
    auto effects = harness.engine().scenes().FindObjectsOfType<Vorn::Sound::SoundObject>(true);
    ASSERT_EQ(effects.size(), 1u);
    const float pitch = effects[0]->source->pitch();
    harness.RunFrames(30);
    Eng::Audio::AudioSystem::Current().FinishCapture();

    auto clip = Eng::Audio::AudioClips::LoadFile(file);
    ASSERT_EQ(clip->frequency(), 44100);
    ASSERT_EQ(clip->channels(), 2);
    const auto left = Left(clip->samples());
    ASSERT_EQ(static_cast<std::int64_t>(left.size()), (tapFrame + 30) * kFrame);
    auto span = [&](std::int64_t fromFrame, std::int64_t toFrame) {
        return std::span(left).subspan(static_cast<std::size_t>(fromFrame * kFrame),
                                       static_cast<std::size_t>((toFrame - fromFrame) * kFrame));
    };
    // A sound asked for in frame N's updates begins at N/60 s, where that frame's mix began.
    EXPECT_LT(Rms(span(0, loadedFrame)), 1e-6) << "nothing sounds before the game scene";
    EXPECT_GT(Rms(span(loadedFrame + 6, pressFrame)), 0.02) << "the music plays";

    const auto tap = span(tapFrame, tapFrame + 30);
    EXPECT_GT(std::abs(tap[5]), 0.0f) << "the tap starts at its frame's time";
    // Past the music's 10 ms fade only the tap sounds: a 1320 Hz tone at the pitch it was
    // played at, 90 ms long at pitch 1.
    EXPECT_NEAR(Frequency(tap.subspan(600, 1500)), 1320.0 * pitch, 1320.0 * 0.01);
    EXPECT_NEAR(LastAbove(tap, 1e-3f), 0.09 * 44100 / pitch, 200.0);
    EXPECT_LT(Rms(span(tapFrame + 8, tapFrame + 30)), 1e-6) << "music off is silent";
}

}  // namespace
}  // namespace Mobrush
