// The sound service's contract: the player's sound and music switches, sound effects, the
// music track, and the temporary mute of an advertisement.
#pragma once

#include "src/sounds/SoundData.h"

namespace Vorn::Sound {

// Main thread. The two switches exist once ApplySettings ran (GameSounds.Initialize calls
// it); reading or writing them before throws std::logic_error.
class ISounds {
public:
    virtual ~ISounds() = default;

    // The player's choices. Writing one stores it and applies it to the mixer (unless a mute
    // is in force: then the mixer follows at the last Unmute).
    virtual bool SoundsEnabled() const = 0;
    virtual void SetSoundsEnabled(bool value) = 0;
    virtual bool MusicEnabled() const = 0;
    virtual void SetMusicEnabled(bool value) = 0;

    // Puts the clip and volume on the music source and plays it (again from the start).
    virtual void PlayTheme(AudioClipPtr clip, float volume) = 0;
    // One sound effect: nothing happens without a clip, while sound is off, or while muted.
    // It starts after `delay` seconds and lasts `duration` seconds of game time, or to the
    // clip's end when `duration` is negative or longer than that.
    virtual void PlaySound(AudioClipPtr clip, float volume, float pitch, float delay, float duration) = 0;

    // Silences sound and music for a while (an advertisement) without touching the player's
    // stored choices. Mutes nest: the first Mute silences, the matching last Unmute restores
    // the mixer to the choices as they are then. An Unmute without a Mute is ignored.
    virtual void Mute() = 0;
    virtual void Unmute() = 0;

    // Creates the two stored switches ("music", "sound") with these defaults; the stored
    // values, when there are any, win.
    virtual void ApplySettings(bool music, bool sound) = 0;
};

}  // namespace Vorn::Sound
