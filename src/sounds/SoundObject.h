// One sound effect in the scene: it plays once and removes its own object.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "src/sounds/SoundData.h"

namespace Vorn::Sound {

// Made from the sound-effect template of the SoundsView for every sound effect (no pool).
// Its object is destroyed as soon as its source no longer plays (the clip ended) or its play
// time is used up, whichever comes first. The play time is counted in game time while the
// source plays, and only once the delay has passed.
class SoundObject : public Eng::Component {
public:
    // Set by the template.
    Eng::Ref<Eng::Audio::AudioSource> source;

    // Plays `clip` after `delay` seconds for `duration` seconds; a negative `duration`, or
    // one longer than the clip lasts at this pitch, plays the clip to its end.
    void Play(AudioClipPtr clip, float volume, float pitch, float delay, float duration);

    float remainingTime() const { return remaining_; }

    void Update() override;

private:
    float delayLeft_ = 0.0f;
    float remaining_ = 0.0f;
};

}  // namespace Vorn::Sound
