// The game's sound layer.
#include "src/sounds/GameSounds.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace Vorn::Sound {

// Passes the game's sound, music and haptic requests to the two services, filling in the arguments
// a caller leaves out. The constructor only resolves shared services. Initialize needs the
// settings data to be loaded by then, since it hands the platform defaults to both services.
GameSounds::GameSounds(Eng::Injector& injector)
    : sounds_(injector.Resolve<ISounds>()),
      vibrations_(injector.Resolve<IVibrations>()),
      soundSettings_(injector.Resolve<SoundSettings>()) {}

const SoundSettingsData* GameSounds::settings() const { return soundSettings_->Data().get(); }

void GameSounds::Initialize() {
    const SoundSettingsData* data = settings();
    if (!data)
        throw std::runtime_error("GameSounds cannot read the default settings: the sound settings asset is missing");
    sounds_->ApplySettings(data->MusicEnabled(), data->SoundsEnabled());
    vibrations_->ApplySettings(data->VibrationsEnabled());
}

void GameSounds::Tap(const Audio* overrideSound) {
    const SoundSettingsData* data = settings();
    if (overrideSound) Play(*overrideSound);
    else if (data) Play(data->tap);
    if (data) Haptic(data->tapVibro);
}

// Delay 0 starts the clip at once, and the negative duration lets it run to its end.
void GameSounds::Play(const AudioClipPtr& clip) { sounds_->PlaySound(clip, 1.0f, 1.0f, 0.0f, -1.0f); }

void GameSounds::Play(const Audio& sound) {
    // Pitch() draws again on each call, so repeats of one effect can differ slightly.
    sounds_->PlaySound(sound.clip, sound.volume, sound.Pitch(), 0.0f, -1.0f);
}

void GameSounds::Play(const Music& music) { sounds_->PlayTheme(music.clip, music.volume); }

void GameSounds::Haptic(HapticType type) { vibrations_->Impact(type); }

void GameSounds::Haptic(const Vibration& vibration) { vibrations_->Impact(vibration.intensity, vibration.sharpness); }

void GameSounds::Haptic(const ContinuousVibration& vibration) {
    vibrations_->Impact(vibration.intensity, vibration.sharpness, vibration.duration);
}

void GameSounds::Haptic(const AdvancedVibration& vibration) { vibrations_->Impact(vibration); }

}  // namespace Vorn::Sound
