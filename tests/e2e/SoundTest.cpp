// End to end: the whole game headless with its mix captured: the music from the game scene
// on, silent once switched off, and a tap at its time and pitch.
#include <gtest/gtest.h>

#include "content/scenes/Scenes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/di/ProjectContext.h"
#include "engine/di/SignalBus.h"
#include "src/core/scenes/GameSceneLoaded.h"
#include "src/sounds/GameSounds.h"
#include "src/sounds/SoundObject.h"
#include "src/startup/GameStartup.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/EngineHarness.h"

namespace Mobrush {
namespace {

using namespace Eng::Audio::Testing;

constexpr int kFrame = 735;  // output frames per 60 Hz frame

TEST(Sound, TheCapturedRunHoldsTheMusicUntilItIsSwitchedOffAndATapAtItsTimeAndPitch) {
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
    ASSERT_TRUE(harness.RunUntil([&] { return loadedFrame >= 0; }, 600));

    harness.RunFrames(60);
    auto game = container.Resolve<Vorn::Sound::GameSounds>();
    const std::int64_t offFrame = Eng::Time::frameCount() + 1;
    harness.RunFrames(1);
    game->sounds().SetMusicEnabled(false);
    harness.RunFrames(30);
    const std::int64_t tapFrame = Eng::Time::frameCount() + 1;
    harness.RunFrames(1);
    game->Tap();  // the seam a choice button calls
    auto effects = harness.engine().scenes().FindObjectsOfType<Vorn::Sound::SoundObject>(true);
    ASSERT_EQ(effects.size(), 1u);
    const float pitch = effects[0]->source->pitch();
    harness.RunFrames(30);
    Eng::Audio::AudioSystem::Current().FinishCapture();

    auto clip = Eng::Audio::AudioClips::LoadFile(file);
    ASSERT_EQ(clip->frequency(), 44100);
    ASSERT_EQ(clip->channels(), 2);
    const auto left = Left(clip->samples());
    auto span = [&](std::int64_t fromFrame, std::int64_t toFrame) {
        return std::span(left).subspan(static_cast<std::size_t>(fromFrame * kFrame),
                                       static_cast<std::size_t>((toFrame - fromFrame) * kFrame));
    };
    // Frames are counted from 1; frame N's updates run at N/60 s, mixed from the next frame.
    EXPECT_LT(Rms(span(0, loadedFrame)), 1e-6) << "nothing sounds before the game scene";
    EXPECT_GT(Rms(span(loadedFrame + 6, offFrame)), 0.02) << "the music plays";
    EXPECT_LT(Rms(span(offFrame + 1, tapFrame)), 1e-6) << "music off is silent";

    const auto tap = span(tapFrame, tapFrame + 30);
    EXPECT_EQ(FirstAbove(tap, 1e-3f) / 20, 0) << "the tap starts at its frame's time";
    EXPECT_NEAR(Frequency(tap.subspan(0, 1500)), 1320.0 * pitch, 1320.0 * 0.01);
    EXPECT_NEAR(LastAbove(tap, 1e-3f), 0.09 * 44100 / pitch, 200.0);
}

}  // namespace
}  // namespace Mobrush
