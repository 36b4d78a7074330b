// The sound service: the player's sound and music switches on the mixer, sound effects as
// objects that remove themselves, the music source, and the counted advertisement mute.
#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/sounds/ISounds.h"
#include "src/sounds/SoundsView.h"
#include "src/sounds/StoredPreferenceValue.h"

namespace Vorn::Sound {

// Bound as one instance (ISounds and initializable). Initialize takes the music source and
// the mixer from the SoundsView (made then, from the "Sounds" template). A switch that is on
// sets its mixer parameter to 0 dB, one that is off to -80 dB (silence).
//
// NOTE: Mute and Unmute set the mixer only; they never write the stored switches, so a run
// that ends during an advertisement leaves the player's choices as they were.
class Sounds : public ISounds, public Eng::IInitializable {
public:
    static constexpr const char* kMusicKey = "music";
    static constexpr const char* kSoundKey = "sound";
    static constexpr float kOnDecibels = 0.0f;
    static constexpr float kOffDecibels = -80.0f;

    explicit Sounds(Eng::Injector& injector);

    void Initialize() override;

    bool SoundsEnabled() const override;
    void SetSoundsEnabled(bool value) override;
    bool MusicEnabled() const override;
    void SetMusicEnabled(bool value) override;

    void PlayTheme(AudioClipPtr clip, float volume) override;
    void PlaySound(AudioClipPtr clip, float volume, float pitch, float delay, float duration) override;

    void Mute() override;
    void Unmute() override;
    bool muted() const { return muteDepth_ > 0; }

    void ApplySettings(bool music, bool sound) override;

private:
    // Sets `parameter` for the switch `on`, unless a mute holds the mixer silent.
    void ApplyToMixer(const char* parameter, bool on);
    const StoredPreferenceValue<bool>& Setting(const std::unique_ptr<StoredPreferenceValue<bool>>& setting,
                                               const char* key) const;

    Eng::Lazy<SoundsView> view_;
    Eng::Ref<SoundsView> viewRef_;
    Eng::Ref<Eng::Audio::AudioSource> musicSource_;
    std::shared_ptr<Eng::Audio::AudioMixer> mixer_;
    std::unique_ptr<StoredPreferenceValue<bool>> music_;
    std::unique_ptr<StoredPreferenceValue<bool>> sound_;
    int muteDepth_ = 0;
};

}  // namespace Vorn::Sound
