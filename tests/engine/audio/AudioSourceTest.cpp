// Audio sources on the engine's frame clock, and the software output's capture.
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/support/EngineHarness.h"

namespace Eng::Audio {
namespace {

using namespace Testing;

// Plays clips through AudioSource while an EngineHarness steps the engine frame by frame, and
// checks the software mix that results. MakeSource puts a source with a clip on a new object but
// does not start it, so a test can set pitch, loop or enabled state before it calls Play. Results
// are read from the source, from the renderer of AudioSystem::Current() or from a captured file.
// One frame is 1/60 s, which is 735 samples at 44100 Hz, and the expected positions are built from
// that.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSource& MakeSource(std::shared_ptr<const AudioClip> clip) {
        GameObject& go = GameObject::Create("Source");
        auto& source = go.AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }
    Eng::Testing::EngineHarness harness;
};

TEST_F(AudioSourceTest, TheSoftwareMixFollowsTheFrameClock) {
    AudioSystem& audio = AudioSystem::Current();
    harness.RunFrames(60);
    EXPECT_EQ(audio.renderer().position(), 44100);
    harness.AdvanceSeconds(0.5);  // half a second more and one frame
    EXPECT_EQ(audio.renderer().position(), 44100 + 22050 + 735);
}

TEST_F(AudioSourceTest, APlayingSourceEndsWithItsClipAndItsVoiceIsRemoved) {
    AudioSource& source = MakeSource(ConstantClip(44100 / 2));  // 0.5 s
    harness.RunFrames(1);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    harness.RunFrames(30);  // 0.5 s mixed: the last sample is played at the 30th frame's start
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(AudioSystem::Current().renderer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, PitchTwoEndsInHalfTheTime) {
    AudioSource& source = MakeSource(ConstantClip(44100));
    source.SetPitch(2.0f);
    source.Play();
    // At pitch 2 the 44100 samples last 22050 output samples, which is 30 frames. After 29 frames
    // 21315 are mixed, so the source must still be playing.
    harness.RunFrames(29);
    EXPECT_TRUE(source.isPlaying());
    harness.RunFrames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysOnAndStopsWhenItsObjectIsDisabledOrDestroyed) {
    AudioSource& source = MakeSource(ConstantClip(1000));
    source.SetLoop(true);
    source.Play();
    // 120 frames mix 88200 samples, so the 1000-sample clip wraps 88 times.
    harness.RunFrames(120);
    EXPECT_TRUE(source.isPlaying());
    source.gameObject().SetActive(false);
    EXPECT_FALSE(source.isPlaying());

    AudioSource& other = MakeSource(ConstantClip(1000));
    other.SetLoop(true);
    other.Play();
    harness.RunFrames(1);
    DestroyImmediate(other.gameObject());
    harness.RunFrames(2);
    // Zero voices also covers the first source, which SetActive(false) stopped above.
    EXPECT_EQ(AudioSystem::Current().renderer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, ADisabledSourceDoesNotPlay) {
    AudioSource& source = MakeSource(ConstantClip(1000));
    source.SetEnabled(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(harness.capture().Contains("Cannot play the disabled audio source on 'Source'"));
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
    AudioSource& source = MakeSource(ConstantClip(44100));
    source.Play();
    // No frame runs between Play and here, so the stop comes from SetClip and not from the clip's
    // end.
    source.SetClip(ConstantClip(44100));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, TheCaptureHoldsEverySoundAtTheTimeOfItsFrame) {
    const auto file = harness.dataDir() / "run.wav";
    AudioSystem::Current().CaptureTo(file);
    AudioSource& source = MakeSource(SineClip(0.2, 441.0));
    harness.RunFrames(30);  // t = 0.5 s when the next frame's updates run
    harness.RunFrames(1);
    source.PlayDelayed(0.25);
    harness.RunFrames(59);
    const double seconds = AudioSystem::Current().FinishCapture();
    // 30 + 1 + 59 frames were mixed since the capture began.
    EXPECT_NEAR(seconds, 90 / 60.0, 1e-9);

    auto clip = AudioClips::LoadFile(file);
    ASSERT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->frames(), 90 * 735);
    auto left = Left(clip->samples());
    // Asked for in frame 31 (its time is 31/60 s, what was mixed up to then), 0.25 s later.
    const long start = 31 * 735 + 11025;
    // start is 22785 + 11025 = 33810. The sine's second sample is about 0.031, well above the
    // threshold.
    EXPECT_EQ(FirstAbove(left, 1e-3f), start + 1);  // the sine starts at 0
    EXPECT_NEAR(LastAbove(left, 1e-3f), start + 0.2 * 44100, 3);
    // The window is the clip's own 0.2 s, 8820 samples or about 88 periods.
    EXPECT_NEAR(Frequency(std::span(left).subspan(static_cast<std::size_t>(start), 8820)), 441.0, 2.0);
}

TEST_F(AudioSourceTest, AfterShutdownSourcesAreSilentAndNothingNewPlays) {
    AudioSource& source = MakeSource(ConstantClip(44100));
    AudioSystem::Current().Shutdown();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace Eng::Audio
