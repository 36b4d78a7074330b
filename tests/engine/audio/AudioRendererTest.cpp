// The software mix: voices end and are removed, pitch, delay, loop, stop and group gains.
#include "engine/audio/AudioRenderer.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/AudioTestClips.h"

namespace Eng::Audio {
namespace {

using namespace Testing;

// Renders one block and keeps its left channel. Output is interleaved stereo, so the buffer takes
// two floats per frame, while an index into the result is a frame number. Successive calls
// continue the same playback.
std::vector<float> RenderLeft(AudioRenderer& r, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    r.Render(out);
    return Left(out);
}

// The two blocks put the end of the clip inside the second one: it plays clip frames 600 to 999 at
// indexes 0 to 399 and is silent from 400.
TEST(AudioRenderer, AVoiceIsRemovedByTheBlockThatPlaysItsLastSample) {
    AudioRenderer r;
    VoiceId id = r.Start({ConstantClip(1000, 0.5f)});
    ASSERT_TRUE(id);
    auto first = RenderLeft(r, 600);
    EXPECT_TRUE(r.IsPlaying(id));
    EXPECT_EQ(r.voiceCount(), 1u);
    auto second = RenderLeft(r, 600);
    EXPECT_FALSE(r.IsPlaying(id));
    EXPECT_EQ(r.voiceCount(), 0u);
    EXPECT_FLOAT_EQ(first[0], 0.5f);
    EXPECT_FLOAT_EQ(second[399 - 0], 0.5f);  // clip frame 999
    EXPECT_FLOAT_EQ(second[400], 0.0f);      // past the end
    // The position counts the frames rendered, 600 + 600, including the silent ones after the
    // voice ended.
    EXPECT_EQ(r.position(), 1200);
}

// A missing clip and a clip of zero frames are treated alike: the id is false and no voice is
// added.
TEST(AudioRenderer, AVoiceWithoutAClipIsNeverStarted) {
    AudioRenderer r;
    EXPECT_FALSE(r.Start({}));
    EXPECT_FALSE(r.Start({ConstantClip(0)}));
    EXPECT_EQ(r.voiceCount(), 0u);
}

struct PitchCase {
    const char* name;
    float pitch;
    long frames;      // how long a 1000-frame clip sounds
    double hzFactor;  // how the frequency of a sine changes
};

class AudioRendererPitch : public ::testing::TestWithParam<PitchCase> {};

// Measures the length with a constant clip and the frequency with a sine, each in a renderer of
// its own so that the voices do not mix.
TEST_P(AudioRendererPitch, ChangesTheLengthAndTheFrequency) {
    const PitchCase& c = GetParam();
    AudioRenderer r;
    r.Start({.clip = ConstantClip(1000, 0.5f), .pitch = c.pitch});
    auto out = RenderLeft(r, 4000);
    EXPECT_EQ(FirstAbove(out), 0);
    EXPECT_EQ(LastAbove(out) + 1, c.frames);
    EXPECT_EQ(r.voiceCount(), 0u);

    AudioRenderer sine;
    sine.Start({.clip = SineClip(1.0, 441.0), .pitch = c.pitch});
    // At pitch 3 these 10000 frames use 30000 / 44100, about 0.68 seconds of the one-second sine,
    // so the clip does not end within the measurement.
    auto wave = RenderLeft(sine, 10000);
    EXPECT_NEAR(Frequency(wave), 441.0 * c.hzFactor, 2.0);
}

// The length is the clip's 1000 frames divided by the speed and rounded up: at pitch 3 the voice
// reads frames 0, 3, ... 999, which makes 334. Playing backwards changes neither length nor
// frequency.
INSTANTIATE_TEST_SUITE_P(Cases, AudioRendererPitch,
                         ::testing::Values(PitchCase{"Normal", 1.0f, 1000, 1.0}, PitchCase{"Double", 2.0f, 500, 2.0},
                                           PitchCase{"Half", 0.5f, 2000, 0.5}, PitchCase{"Triple", 3.0f, 334, 3.0},
                                           PitchCase{"Backwards", -1.0f, 1000, 1.0},
                                           // Beyond the range: taken as 3.
                                           PitchCase{"ClampedAbove", 5.0f, 334, 3.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioRenderer, BackwardsPlayStartsAtTheClipsEnd) {
    std::vector<float> ramp(100);
    // Frame i holds (i + 1) / 100, so even the first frame is above zero and can be told from the
    // silence after the end.
    for (int i = 0; i < 100; ++i) ramp[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / 100.0f;
    AudioRenderer r;
    r.Start({.clip = std::make_shared<const AudioClip>("ramp", 44100, 1, ramp), .pitch = -1.0f});
    auto out = RenderLeft(r, 200);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    EXPECT_FLOAT_EQ(out[99], 0.01f);
    EXPECT_FLOAT_EQ(out[100], 0.0f);
}

// The delay counts from the moment of the request, not from the renderer's frame 0: 0.01 s at
// 44100 Hz is 441 frames into the next block, even though 100 frames have already gone by.
TEST(AudioRenderer, DelayShiftsTheStartAndCountsAsPlaying) {
    AudioRenderer r;
    RenderLeft(r, 100);  // the renderer's clock is at frame 100 when the voice is asked for
    VoiceId id = r.Start({.clip = ConstantClip(1000), .delay = 0.01});
    auto out = RenderLeft(r, 2000);
    EXPECT_EQ(FirstAbove(out), 441);
    EXPECT_EQ(LastAbove(out), 441 + 999);

    // A delay of 1 s is 44100 frames, so after 1000 more this voice is still silent yet reported
    // as playing. The first one ended at frame 1440 of the block before.
    VoiceId waiting = r.Start({.clip = ConstantClip(1000), .delay = 1.0});
    RenderLeft(r, 1000);
    EXPECT_TRUE(r.IsPlaying(waiting));
    EXPECT_FALSE(r.IsPlaying(id));
}

TEST(AudioRenderer, ALoopingVoicePlaysOnAcrossItsEndUntilItsLoopIsCleared) {
    std::vector<float> ramp(1000);
    // Rises from 0.1 and never touches zero, so a gap where the loop joins would show up as a
    // minimum below 0.09.
    for (int i = 0; i < 1000; ++i) ramp[static_cast<std::size_t>(i)] = 0.1f + static_cast<float>(i) / 2000.0f;
    AudioRenderer r;
    VoiceId id = r.Start({.clip = std::make_shared<const AudioClip>("ramp", 44100, 1, ramp), .loop = true});
    // Three full passes and half of a fourth. Frames 1000 and 2999 must match the first and last
    // frame of a pass, which shows that no frame is lost or doubled at the joins.
    auto out = RenderLeft(r, 3500);
    EXPECT_TRUE(r.IsPlaying(id));
    EXPECT_FLOAT_EQ(out[1000], out[0]);
    EXPECT_FLOAT_EQ(out[2999], out[999]);
    EXPECT_GT(*std::min_element(out.begin(), out.end()), 0.09f);
    EXPECT_NEAR(r.ClipTime(id), 500.0 / 44100.0, 1e-9);

    r.SetLoop(id, false);  // ends at the end of the pass it is in
    auto tail = RenderLeft(r, 1000);
    // 500 of the 1000 frames were left in the current pass, so the last sound is at index 499.
    EXPECT_EQ(LastAbove(tail), 499);
    EXPECT_FALSE(r.IsPlaying(id));
}

// Playing and being mixed are separate states: after Stop the voice no longer counts as playing,
// but it stays in the voice count until its fade is rendered. The long clip makes sure that the
// silence comes from the fade and not from the clip's end.
TEST(AudioRenderer, StopEndsThePlayAtOnceAndFadesTheSoundOut) {
    AudioRenderer r;
    VoiceId id = r.Start({ConstantClip(44100, 0.5f)});
    RenderLeft(r, 100);
    r.Stop(id);
    EXPECT_FALSE(r.IsPlaying(id));
    EXPECT_EQ(r.voiceCount(), 1u);
    auto out = RenderLeft(r, 1000);
    EXPECT_GT(out[0], 0.4f);
    EXPECT_LT(out[AudioRenderer::kStopFadeFrames - 1], 0.01f);
    // The fade is shorter than the block of 1000 frames, so the block that finishes it also
    // removes the voice.
    EXPECT_EQ(LastAbove(out) + 1, AudioRenderer::kStopFadeFrames);
    EXPECT_EQ(r.voiceCount(), 0u);
}

struct GroupCase {
    const char* name;
    float master;
    float music;
    float expected;  // the output of a 0.5 clip
};

class AudioRendererGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(AudioRendererGroups, AVoiceIsHeardAtItsGroupsGainTimesTheGainsAboveIt) {
    const GroupCase& c = GetParam();
    // "Music" sits below "Master", so both levels apply to it. With both at -6.0206 dB the 0.5
    // clip comes out at 0.5 x 0.5 x 0.5 = 0.125.
    auto mixer = std::make_shared<AudioMixer>(AudioMixerDef{
        "m", {{"Master", "", c.master}, {"Music", "Master", c.music}, {"Sound", "Master", 0.0f}}, {{"music", "Music"}}});
    AudioRenderer r;
    r.Start({.clip = ConstantClip(4000, 0.5f), .output = AudioMixerGroup::Of(mixer, "Music")});
    auto out = RenderLeft(r, 1000);
    EXPECT_NEAR(out[10], c.expected, 1e-4);
}

// Silence at either level is enough to mute the voice, since a factor of 0 makes the whole product
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, AudioRendererGroups,
                         ::testing::Values(GroupCase{"FullLevel", 0.0f, 0.0f, 0.5f},
                                           GroupCase{"MusicDown6dB", 0.0f, -6.0206f, 0.25f},
                                           GroupCase{"BothDown6dB", -6.0206f, -6.0206f, 0.125f},
                                           GroupCase{"MusicSilent", 0.0f, -80.0f, 0.0f},
                                           GroupCase{"MasterSilent", -80.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioRenderer, AParameterChangeGlidesToItsNewGainWithoutAJump) {
    auto mixer = std::make_shared<AudioMixer>(
        AudioMixerDef{"m", {{"Master", "", 0.0f}, {"Music", "Master", 0.0f}}, {{"music", "Music"}}});
    AudioRenderer r;
    r.Start({.clip = ConstantClip(44100, 1.0f), .output = AudioMixerGroup::Of(mixer, "Music")});
    // Plays at full level first, so that the change below meets a voice already sounding and has a
    // gain to glide from.
    RenderLeft(r, 100);
    mixer->SetFloat("music", kSilenceDecibels);
    auto out = RenderLeft(r, 1000);
    EXPECT_NEAR(out[0], 1.0f, 0.01f);
    // Half the level at half the ramp means that the glide is linear in gain. A glide linear in
    // decibels would be far quieter by then.
    EXPECT_NEAR(out[AudioRenderer::kVolumeRampFrames / 2], 0.5f, 0.01f);
    // Exactly 0 from the end of the ramp on, not just close to it.
    EXPECT_FLOAT_EQ(out[AudioRenderer::kVolumeRampFrames], 0.0f);
    EXPECT_FLOAT_EQ(out[999], 0.0f);
}

// The two voices add up in each channel: 0.25 + 0.125 on the left and -0.5 + 0.125 on the right.
// Different values per side would expose swapped or merged channels.
TEST(AudioRenderer, StereoClipsKeepTheirChannelsAndMonoClipsPlayOnBoth) {
    AudioRenderer r;
    r.Start({std::make_shared<const AudioClip>("lr", 44100, 2, std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f})});
    r.Start({ConstantClip(2, 0.125f)});
    std::vector<float> out(4);
    r.Render(out);
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[1], -0.375f);
}

TEST(AudioRenderer, AClipAtAnotherRateIsResampledToTheOutputRate) {
    AudioRenderer r;
    // Each clip frame has to last two output frames. Played one for one, the tone would be 882 Hz
    // and end after half a second.
    r.Start({SineClip(1.0, 441.0, 0.5f, 22050)});
    auto out = RenderLeft(r, 50000);
    // The block is longer than the one-second clip, so its end can be seen. Dividing by 1000
    // accepts any last audible frame from 44000 to 44999, as a sine may end close to zero.
    EXPECT_NEAR(Frequency(out), 441.0, 2.0);
    EXPECT_EQ(LastAbove(out, 0.0f) / 1000, 44100 / 1000);  // lasts one second
}

}  // namespace
}  // namespace Eng::Audio
