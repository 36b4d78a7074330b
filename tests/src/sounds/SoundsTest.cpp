// The sound service: the stored switches on the mixer, sound effects, music and the counted
// advertisement mute, also across a relaunch.
#include "src/sounds/Sounds.h"

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioTestClips.h"
#include "tests/src/sounds/SoundsFixture.h"

namespace Vorn::Sound {
namespace {

using Eng::Audio::Testing::ConstantClip;
using Testing::SoundsFixture;

// Exercises the sound service, where three kinds of state meet: the stored switches, which hold
// the player's choices, a count of mutes, which leaves those choices alone, and the mixer
// parameters, which read 0 when a kind can be heard and -80 when it is switched off or muted. An
// effect gets an object of its own that goes when its time is up, and none is made while sound is
// off or muted. Music stays on one source that plays on in silence. Relaunching shows what
// survives a restart.
TEST_F(SoundsFixture, AFirstLaunchStoresTheDefaultsAndOpensTheMixer) {
    EXPECT_EQ(Stored("music"), "True");
    EXPECT_EQ(Stored("sound"), "True");
    EXPECT_EQ(Stored("vibrations"), "True");
    EXPECT_FLOAT_EQ(Parameter("music"), 0.0f);
    EXPECT_FLOAT_EQ(Parameter("sound"), 0.0f);
    EXPECT_EQ(view().gameObject().scene(), &harness.engine().scenes().dontDestroyOnLoadScene());
}

TEST_F(SoundsFixture, StoredChoicesWinOverTheDefaultsAndReachTheMixerAtOnce) {
    sounds().SetMusicEnabled(false);
    vibrations().SetEnabled(false);
    // The services are new after this, so the two false values below can only come from the stored
    // preferences.
    Relaunch();
    EXPECT_FALSE(sounds().MusicEnabled());
    EXPECT_TRUE(sounds().SoundsEnabled());
    EXPECT_FALSE(vibrations().Enabled());
    EXPECT_FLOAT_EQ(Parameter("music"), -80.0f);
    EXPECT_FLOAT_EQ(Parameter("sound"), 0.0f);
}

TEST_F(SoundsFixture, WritingASwitchStoresItAndSetsItsParameter) {
    sounds().SetSoundsEnabled(false);
    EXPECT_EQ(Stored("sound"), "False");
    EXPECT_FLOAT_EQ(Parameter("sound"), -80.0f);
    EXPECT_FLOAT_EQ(Parameter("music"), 0.0f);
    sounds().SetSoundsEnabled(true);
    EXPECT_EQ(Stored("sound"), "True");
    EXPECT_FLOAT_EQ(Parameter("sound"), 0.0f);
}

TEST_F(SoundsFixture, BeforeTheGameSoundsStartTheSwitchesAreMissing) {
    // SetUp has already booted with the game's sounds, so that container is dropped and the second
    // boot leaves them out. Without them the switches do not exist, and reading one, playing a
    // sound or asking for a haptic throws instead of assuming a default.
    container.reset();
    Boot(false);
    EXPECT_THROW(sounds().SoundsEnabled(), std::logic_error);
    EXPECT_THROW(sounds().PlaySound(ConstantClip(100), 1, 1, 0, -1), std::logic_error);
    EXPECT_THROW(vibrations().Impact(HapticType::Success), std::logic_error);
}

TEST_F(SoundsFixture, WithSoundOffNoEffectIsMadeWhileMusicPlaysOnAndIsSilencedByItsOwnSwitchOnly) {
    // Four seconds at 44100 samples a second, far longer than the two frames run here, so the
    // music cannot stop merely because its clip has ended.
    auto music = ConstantClip(44100 * 4);
    sounds().PlayTheme(music, 0.5f);
    Eng::Audio::AudioSource& source = *view().audioSource;
    EXPECT_EQ(source.clip(), music);
    EXPECT_FLOAT_EQ(source.volume(), 0.5f);

    sounds().SetSoundsEnabled(false);
    sounds().PlaySound(ConstantClip(100), 1, 1, 0, -1);
    harness.RunFrames(1);
    EXPECT_TRUE(SoundObjects().empty());
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(Parameter("music"), 0.0f);

    sounds().SetMusicEnabled(false);
    harness.RunFrames(1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FLOAT_EQ(Parameter("music"), -80.0f);
}

TEST_F(SoundsFixture, AMissingClipPlaysNothing) {
    // Sound is switched on here, so the null clip is the one reason for no object to appear.
    sounds().PlaySound(nullptr, 1, 1, 0, -1);
    EXPECT_TRUE(SoundObjects().empty());
}

// How long a sound effect's object lives.
struct EffectCase {
    const char* name;
    double clipSeconds;
    float pitch;
    float delay;
    // Seconds of play, not counting the delay; the -1 used in the cases means up to the clip's
    // end.
    float duration;
    double lives;  // seconds of game time
};

class SoundEffects : public SoundsFixture, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SoundEffects, RemoveTheirObjectsWhenTheirTimeIsUp) {
    const EffectCase& c = GetParam();
    harness.RunFrames(1);
    // The clip's length is given in samples: 0.5 seconds becomes 0.5 * 44100 = 22050.
    sounds().PlaySound(ConstantClip(static_cast<int>(c.clipSeconds * 44100)), 1.0f, c.pitch, c.delay, c.duration);
    ASSERT_EQ(SoundObjects().size(), 1u);
    int frames = 0;
    // The limit of 600 frames is ten seconds at 60 frames a second, so an object that stays alive
    // fails the check below instead of hanging the test.
    while (!SoundObjects().empty() && frames < 600) {
        harness.RunFrames(1);
        ++frames;
    }
    // Removal falls on a frame, so the time may be off by two frames, about 0.033 seconds, either
    // way.
    EXPECT_NEAR(frames / 60.0, c.lives, 2.0 / 60.0);
    harness.RunFrames(1);  // a sound cut short fades out in the next mix
    EXPECT_EQ(Eng::Audio::AudioSystem::Current().renderer().voiceCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoundEffects,
    ::testing::Values(EffectCase{"DurationShorterThanTheClip", 2.0, 1.0f, 0.0f, 0.5f, 0.5},
                      EffectCase{"ToTheClipsEnd", 0.5, 1.0f, 0.0f, -1.0f, 0.5},
                      EffectCase{"DurationLongerThanTheClip", 0.5, 1.0f, 0.0f, 5.0f, 0.5},
                      EffectCase{"FasterEndsSooner", 1.0, 2.0f, 0.0f, -1.0f, 0.5},
                      // A slower clip lasts longer than its length and is not cut at it.
                      EffectCase{"SlowerPlaysToItsEnd", 0.5, 0.5f, 0.0f, -1.0f, 1.0},
                      // The delay does not eat the play time: the sound is heard in full.
                      EffectCase{"DelayedPlaysInFull", 0.3, 1.0f, 0.5f, -1.0f, 0.8},
                      EffectCase{"DelayedWithDuration", 2.0, 1.0f, 0.25f, 0.5f, 0.75}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundsFixture, MuteSilencesBothAndUnmuteRestoresWithoutTouchingTheStoredChoices) {
    // Music is off before the mute, so Unmute has two different states to restore: sound returns
    // to 0 and music stays at -80.
    sounds().SetMusicEnabled(false);
    sounds().Mute();
    EXPECT_TRUE(sounds().muted());
    EXPECT_FLOAT_EQ(Parameter("music"), -80.0f);
    EXPECT_FLOAT_EQ(Parameter("sound"), -80.0f);
    // The getters report the player's choice and not what can be heard, so sound still counts as
    // enabled during a mute.
    EXPECT_TRUE(sounds().SoundsEnabled());
    EXPECT_FALSE(sounds().MusicEnabled());
    EXPECT_EQ(Stored("sound"), "True");
    sounds().PlaySound(ConstantClip(100), 1, 1, 0, -1);
    EXPECT_TRUE(SoundObjects().empty());

    sounds().Unmute();
    EXPECT_FALSE(sounds().muted());
    EXPECT_FLOAT_EQ(Parameter("music"), -80.0f);
    EXPECT_FLOAT_EQ(Parameter("sound"), 0.0f);
    EXPECT_TRUE(sounds().SoundsEnabled());
    EXPECT_FALSE(sounds().MusicEnabled());
    EXPECT_EQ(Stored("sound"), "True");
    EXPECT_EQ(Stored("music"), "False");
}

TEST_F(SoundsFixture, NestedMutesAreCountedAndAStrayUnmuteIsIgnored) {
    sounds().Mute();
    sounds().Mute();
    // The count falls from 2 to 1, so both kinds stay silent until the next Unmute brings it to 0.
    sounds().Unmute();
    EXPECT_FLOAT_EQ(Parameter("sound"), -80.0f);
    sounds().Unmute();
    EXPECT_FLOAT_EQ(Parameter("sound"), 0.0f);
    EXPECT_FLOAT_EQ(Parameter("music"), 0.0f);
    // The count is already 0 and must stay there. If it fell to -1, the Mute below would only
    // bring it back to 0 and sound would stay audible.
    sounds().Unmute();
    EXPECT_FALSE(sounds().muted());
    EXPECT_TRUE(harness.capture().Contains("Unmute without a Mute is ignored"));
    sounds().Mute();
    EXPECT_FLOAT_EQ(Parameter("sound"), -80.0f);  // the stray Unmute left no credit behind
}

TEST_F(SoundsFixture, AChoiceMadeDuringAMuteIsStoredAndHeardFromTheUnmute) {
    sounds().Mute();
    // During a mute a switch is stored at once but the mixer stays at -80, even for music, which
    // is set to true here. Unmute then applies the choices as they stand at that moment.
    sounds().SetSoundsEnabled(false);
    sounds().SetMusicEnabled(true);
    EXPECT_EQ(Stored("sound"), "False");
    EXPECT_FLOAT_EQ(Parameter("music"), -80.0f);
    sounds().Unmute();
    EXPECT_FLOAT_EQ(Parameter("sound"), -80.0f);
    EXPECT_FLOAT_EQ(Parameter("music"), 0.0f);
}

TEST_F(SoundsFixture, ARunThatEndsDuringAnAdvertisementLeavesThePlayersChoicesForTheNextLaunch) {
    sounds().SetMusicEnabled(false);
    sounds().Mute();
    // The mute count is not stored, so the new run starts unmuted. Had Mute written to the
    // switches, sound would now come back as off.
    Relaunch();  // no Unmute: the run ended while the ad was shown
    EXPECT_FALSE(sounds().muted());
    EXPECT_TRUE(sounds().SoundsEnabled());
    EXPECT_FALSE(sounds().MusicEnabled());
    EXPECT_FLOAT_EQ(Parameter("sound"), 0.0f);
    EXPECT_FLOAT_EQ(Parameter("music"), -80.0f);
}

}  // namespace
}  // namespace Vorn::Sound
