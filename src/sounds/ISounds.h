// The sound service: sound effects, music, the player's sound and music switches, and the
// silence kept while an advertisement is on screen.
#pragma once

#include <memory>

namespace Eng::Audio {
class AudioClip;
}

namespace Vorn::Sound {

using AudioClipPtr = std::shared_ptr<const Eng::Audio::AudioClip>;

// Main thread.
class ISounds {
public:
    virtual ~ISounds() = default;

    // Writing stores the choice and applies it to the mixer.
    virtual bool SoundsEnabled() const = 0;
    virtual void SetSoundsEnabled(bool value) = 0;
    virtual bool MusicEnabled() const = 0;
    virtual void SetMusicEnabled(bool value) = 0;

    virtual void PlayTheme(AudioClipPtr clip, float volume) = 0;
    virtual void PlaySound(AudioClipPtr clip, float volume, float pitch, float delay,
                           float duration) = 0;

    // Silences sound and music, remembering the player's choices; Unmute restores them. Each
    // caller pairs one Mute with one Unmute.
    virtual void Mute() = 0;
    virtual void Unmute() = 0;

    // Creates the stored sound and music switches with these defaults.
    virtual void ApplySettings(bool music, bool sound) = 0;
};

}  // namespace Vorn::Sound
