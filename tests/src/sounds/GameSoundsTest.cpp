// The game's sound layer: the tap, its haptic, the music from the game scene on, and the
// haptics calls behind the vibration switch.
#include "src/sounds/GameSounds.h"

#include "sdk/haptics/RecordingHaptics.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/src/sounds/SoundsFixture.h"

namespace Vorn::Sound {
namespace {

using Eng::Audio::Testing::ConstantClip;
using Sdk::Haptics::HapticKind;
using Testing::SoundsFixture;

// Sends taps, haptics and a scene signal through the game's sound layer and checks what reaches
// the audio sources and a recording haptics library. The expected clips, pitches and presets are
// read from the settings of the same game object, so the tests hold when the asset changes. A tap
// gives a sound and a haptic, and the vibration switch silences only the haptic.
const SoundSettingsData& Settings(SoundsFixture&, GameSounds& game) {
    return *dynamic_cast<Halvren::Mobrush::MobrushGameSounds&>(game).gameSettings();
}

TEST_F(SoundsFixture, ATapWithoutOverridePlaysTheSettingsTapSoundAndHaptic) {
    const SoundSettingsData& settings = Settings(*this, gameSounds());
    // Without a clip in the settings, the comparison further down would prove nothing.
    ASSERT_TRUE(settings.tap.clip);
    gameSounds().Tap();
    ASSERT_EQ(SoundObjects().size(), 1u);
    Eng::Audio::AudioSource& source = *SoundObjects()[0]->source;
    EXPECT_EQ(source.clip(), settings.tap.clip);
    // The pitch is only bounded here, since the settings give a range and not one value.
    EXPECT_GE(source.pitch(), settings.tap.minPitch);
    EXPECT_LE(source.pitch(), settings.tap.maxPitch);
    EXPECT_TRUE(source.isPlaying());
    auto calls = haptics().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, HapticKind::Preset);
    EXPECT_EQ(calls[0].preset, settings.tapVibro);
    EXPECT_FALSE(calls[0].fallBackToVibrate);
    EXPECT_FALSE(calls[0].gamepadRumble);
}

TEST_F(SoundsFixture, WithVibrationsOffATapOnlySounds) {
    vibrations().SetEnabled(false);
    gameSounds().Tap();
    EXPECT_EQ(SoundObjects().size(), 1u);
    EXPECT_EQ(haptics().callCount(), 0u);
}

TEST_F(SoundsFixture, ATapWithAnOverridePlaysThatSound) {
    // Equal lowest and highest pitch leave one possible value, so it can be compared exactly; the
    // last number is the volume.
    Audio own{ConstantClip(1000), 0.5f, 0.5f, 0.25f};
    gameSounds().Tap(&own);
    ASSERT_EQ(SoundObjects().size(), 1u);
    Eng::Audio::AudioSource& source = *SoundObjects()[0]->source;
    EXPECT_EQ(source.clip(), own.clip);
    EXPECT_FLOAT_EQ(source.pitch(), 0.5f);
    EXPECT_FLOAT_EQ(source.volume(), 0.25f);
    // The override replaces only the sound, and the tap still gives its one haptic.
    EXPECT_EQ(haptics().callCount(), 1u);
}

TEST_F(SoundsFixture, TheMusicStartsWhenTheGameSceneAnnouncesItself) {
    Eng::Audio::AudioSource& music = *view().audioSource;
    // The music must stay silent until the scene signal is fired.
    EXPECT_FALSE(music.isPlaying());
    bus->Fire<Halvren::Flow::GameSceneLoaded>();
    const SoundSettingsData& settings = Settings(*this, gameSounds());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip(), settings.music.clip);
    EXPECT_FLOAT_EQ(music.volume(), settings.music.volume);
    EXPECT_TRUE(music.loop());
}

TEST_F(SoundsFixture, EachKindOfHapticReachesItsLibraryCall) {
    gameSounds().Haptic(HapticType::HeavyImpact);
    gameSounds().Haptic(Vibration{0.5f, 0.25f});
    ContinuousVibration held;
    held.intensity = 0.75f;
    held.sharpness = 0.5f;
    held.duration = 0.2f;
    gameSounds().Haptic(held);
    // Each part of the pattern has values of its own, so a mix-up between them would show in the
    // recorded call.
    AdvancedVibration pattern{R"({"Pattern": []})", {{20, 40}, {255, 0}}, {{10}, {0.5f}, {0.25f}}};
    gameSounds().Haptic(pattern);

    auto calls = haptics().calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, HapticKind::Preset);
    EXPECT_EQ(calls[0].preset, HapticType::HeavyImpact);
    EXPECT_EQ(calls[1].kind, HapticKind::Transient);
    EXPECT_FLOAT_EQ(calls[1].intensity, 0.5f);
    EXPECT_FLOAT_EQ(calls[1].sharpness, 0.25f);
    EXPECT_EQ(calls[2].kind, HapticKind::Continuous);
    EXPECT_FLOAT_EQ(calls[2].duration, 0.2f);
    // A continuous haptic set up without a preset arrives with None.
    EXPECT_EQ(calls[2].preset, HapticType::None);
    EXPECT_EQ(calls[3].kind, HapticKind::Advanced);
    EXPECT_EQ(calls[3].ahap, pattern.AHAPFile);
    EXPECT_EQ(calls[3].waveform.timings, pattern.waveFormAsset.timings);
    EXPECT_EQ(calls[3].rumble.highFrequencyAmplitudes, pattern.rumbleWaveFormAsset.highFrequencyAmplitudes);
    // The pattern sets no repeats and no preset, so these are the defaults that the sound layer
    // passes on.
    EXPECT_EQ(calls[3].waveformRepeat, -1);
    EXPECT_EQ(calls[3].rumbleRepeat, -1);
    EXPECT_EQ(calls[3].preset, HapticType::LightImpact);
    EXPECT_TRUE(harness.capture().Contains("Haptics: preset HeavyImpact"));
}

TEST_F(SoundsFixture, WithVibrationsOffNoHapticIsPlayed) {
    // The switch covers direct haptic calls as well as taps, and its state is stored as text.
    vibrations().SetEnabled(false);
    gameSounds().Haptic(HapticType::Success);
    gameSounds().Haptic(Vibration{1, 1});
    gameSounds().Haptic(AdvancedVibration{});
    EXPECT_EQ(haptics().callCount(), 0u);
    EXPECT_EQ(Stored("vibrations"), "False");
}

}  // namespace
}  // namespace Vorn::Sound
