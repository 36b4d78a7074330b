// Sound, music and the advertisement mute.
#include "src/sounds/Sounds.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "src/sounds/SoundObject.h"

namespace Vorn::Sound {

// Plays music and sound effects and drives two mixer parameters from the player's stored switches.
// Initialize has to run before ApplySettings, because creating a switch applies it at once and
// ApplyToMixer does nothing without a mixer. Until ApplySettings has run, reading or setting a
// switch throws, and so does playing an effect. A nested mute count sits above the switches and
// holds back their mixer writes.
Sounds::Sounds(Eng::Injector& injector) : view_(injector.ResolveLazy<SoundsView>()) {}

void Sounds::Initialize() {
    viewRef_ = view_.Get();
    musicSource_ = viewRef_->audioSource;
    mixer_ = viewRef_->mixer;
    if (!mixer_) Eng::Log::Error("<color=red>The SoundsView has no mixer: sound and music cannot be switched</color>");
    if (!musicSource_) Eng::Log::Error("<color=red>The SoundsView has no music source: no music will play</color>");
}

const StoredPreferenceValue<bool>& Sounds::Setting(const std::unique_ptr<StoredPreferenceValue<bool>>& setting,
                                                   const char* key) const {
    if (!setting)
        throw std::logic_error(std::string("The \"") + key +
                               "\" setting does not exist yet: GameSounds creates it when it initialises");
    return *setting;
}

bool Sounds::SoundsEnabled() const { return Setting(sound_, kSoundKey).Value(); }
bool Sounds::MusicEnabled() const { return Setting(music_, kMusicKey).Value(); }

void Sounds::SetSoundsEnabled(bool value) {
    // Called only for its throw: a write before ApplySettings then fails with the named error
    // instead of dereferencing null.
    Setting(sound_, kSoundKey);
    sound_->SetValue(value);
}

void Sounds::SetMusicEnabled(bool value) {
    Setting(music_, kMusicKey);
    music_->SetValue(value);
}

// The arguments are only defaults, so a stored choice wins: with "False" stored and `music` true,
// the mixer gets -80 dB.
void Sounds::ApplySettings(bool music, bool sound) {
    music_ = std::make_unique<StoredPreferenceValue<bool>>(
        kMusicKey, [this](bool on) { ApplyToMixer(kMusicKey, on); }, music);
    sound_ = std::make_unique<StoredPreferenceValue<bool>>(
        kSoundKey, [this](bool on) { ApplyToMixer(kSoundKey, on); }, sound);
}

void Sounds::ApplyToMixer(const char* parameter, bool on) {
    if (!mixer_ || muted()) return;
    mixer_->SetFloat(parameter, on ? kOnDecibels : kOffDecibels);
}

// The switch is not asked here: with music off the source still runs, so switching it on needs no
// restart.
void Sounds::PlayTheme(AudioClipPtr clip, float volume) {
    Eng::Audio::AudioSource* source = musicSource_.Get();
    if (!source) return;
    source->SetClip(std::move(clip));
    source->SetVolume(volume);
    source->Play();
}

void Sounds::PlaySound(AudioClipPtr clip, float volume, float pitch, float delay, float duration) {
    // The clip is tested first, so a null one returns even before the switches exist. An effect
    // requested during a mute is dropped, not postponed.
    if (!clip || !SoundsEnabled() || muted()) return;
    SoundsView* view = viewRef_.Get();
    if (!view || !view->soundObject) return;
    Eng::GameObject& made = Eng::Instantiate(*view->soundObject, &view->transform());
    auto* object = made.GetComponent<SoundObject>();
    if (!object || !object->source) {
        Eng::Log::Error("<color=red>The sound effect template has no SoundObject with a source</color>");
        Eng::Destroy(made);
        return;
    }
    object->Play(std::move(clip), volume, pitch, delay, duration);
}

void Sounds::Mute() {
    // Counted even without a mixer, so that each Unmute finds its Mute. Only the step from 0 to 1
    // writes.
    if (++muteDepth_ > 1 || !mixer_) return;
    // Written directly, since ApplyToMixer returns early once the count is above zero.
    mixer_->SetFloat(kSoundKey, kOffDecibels);
    mixer_->SetFloat(kMusicKey, kOffDecibels);
}

void Sounds::Unmute() {
    if (muteDepth_ == 0) {
        Eng::Log::Warning("<color=yellow>Unmute without a Mute is ignored</color>");
        return;
    }
    // The count must reach 0 before the calls below, or ApplyToMixer would skip them. After two
    // Mutes, the first Unmute leaves 1 and returns; the second restores.
    if (--muteDepth_ > 0) return;
    // The choices as they are now: the player may have switched one during the mute.
    ApplyToMixer(kSoundKey, sound_ ? sound_->Value() : true);
    ApplyToMixer(kMusicKey, music_ ? music_->Value() : true);
}

}  // namespace Vorn::Sound
