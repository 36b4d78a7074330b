// The scene side of the sound service: the mixer, the music source and the template of one
// sound effect, on the object made from the resource template "Sounds".
#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Template.h"

namespace Vorn::Sound {

// Set up by the "Sounds" template. Its object survives scene changes from its Awake on.
// Sound effects are made as children of it.
class SoundsView : public Eng::Component {
public:
    // The template of one sound effect: its root carries a SoundObject and an AudioSource
    // routed to the mixer's sound group.
    std::shared_ptr<const Eng::Template> soundObject;
    // Exposes "music" and "sound" (dB).
    std::shared_ptr<Eng::Audio::AudioMixer> mixer;
    // The music source, routed to the mixer's music group.
    Eng::Ref<Eng::Audio::AudioSource> audioSource;

    void Awake() override;
};

}  // namespace Vorn::Sound
