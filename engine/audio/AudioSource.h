// A component that plays a clip through the engine's audio.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRenderer.h"
#include "engine/core/Component.h"

namespace Eng::Audio {

// Settings (clip, volume, pitch, loop, output group) may change at any time; while the source
// plays, volume, pitch, loop and output apply to the sound at once, and a new clip stops it.
//
// Play state: Play starts the clip from its beginning (again, if it already plays), after the
// delay given to PlayDelayed. `isPlaying` is true from then until the clip ended (a source
// that does not loop ends by itself; the engine's mix notices at the start of a frame) or
// Stop was called. Disabling or destroying the source stops its sound.
//
// Main thread only; the sound itself is mixed by the engine's AudioSystem.
class AudioSource : public Component {
public:
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to [0, 1].
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Clamped to [-3, 3]: 2 plays twice as fast and lasts half as long; below 0 plays
    // backwards.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    const AudioMixerGroup& outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup group);
    // Play as soon as the source is enabled (false unless set).
    bool playOnAwake = false;

    // Does nothing without a clip; warns and does nothing on a disabled source.
    void Play();
    void PlayDelayed(double seconds);
    void Stop();
    bool isPlaying() const;
    // Seconds into the clip at pitch 1 while it plays, else 0.
    double time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    AudioMixerGroup output_;
    VoiceId voice_;
};

}  // namespace Eng::Audio
