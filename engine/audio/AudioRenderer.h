// The software mix: every playing voice, resampled by its pitch and summed into the output.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace Eng::Audio {

// Every output of this engine is 44.1 kHz, stereo, interleaved.
inline constexpr int kOutputFrequency = 44100;
inline constexpr int kOutputChannels = 2;

// One playing sound, as an audio source asks for it.
struct VoiceDef {
    std::shared_ptr<const AudioClip> clip{};
    float volume = 1.0f;   // [0, 1]
    float pitch = 1.0f;    // [-3, 3]; 2 plays twice as fast (half as long, an octave up);
                           // below 0 plays backwards from the end
    bool loop = false;
    AudioMixerGroup output{};
    double delay = 0.0;    // seconds of output before the first sample
};

// A voice's handle: 0 is none. Handles are never reused within a renderer.
struct VoiceId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

// Threads: Render runs on the output's thread (the OpenAL feeder, or the main thread in a
// headless run); every other member runs on the main thread. One lock guards the voices, so
// each call sees a voice either before or after a whole mixed block.
//
// Timing: the renderer's clock is the number of frames it has rendered (`position`). A voice
// starts at the position current when Start is called plus its delay, so a sound asked for
// between two blocks begins with the next block.
//
// Removal: a voice that reaches the end of its clip (not looping) is removed by the Render
// call that plays its last sample; from then on IsPlaying is false. Stop takes effect at once
// for IsPlaying; the sound itself fades out over kStopFadeFrames (no click) and is then
// removed.
class AudioRenderer {
public:
    static constexpr int kStopFadeFrames = 220;  // 5 ms
    // Volume changes glide over 10 ms instead of jumping, which would click.
    static constexpr int kVolumeRampFrames = 441;

    AudioRenderer() = default;
    AudioRenderer(const AudioRenderer&) = delete;
    AudioRenderer& operator=(const AudioRenderer&) = delete;

    // A voice without a clip, or of an empty clip, is never started (the handle is none).
    VoiceId Start(const VoiceDef& def);
    void SetVolume(VoiceId id, float volume);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void SetOutput(VoiceId id, AudioMixerGroup output);
    void Stop(VoiceId id);
    void StopAll();

    // True from Start (also while its delay runs) until the voice ended or was stopped.
    bool IsPlaying(VoiceId id) const;
    // Seconds into the clip (at pitch 1) of a playing voice; 0 for any other.
    double ClipTime(VoiceId id) const;
    // Voices being mixed, fading ones included.
    std::size_t voiceCount() const;
    // Frames rendered so far.
    std::int64_t position() const;

    // Mixes the next out.size() / 2 frames into `out` (overwriting it), advancing every voice.
    void Render(std::span<float> out);

private:
    struct Voice {
        std::uint64_t id;
        std::shared_ptr<const AudioClip> clip;
        float volume;
        float pitch;
        bool loop;
        AudioMixerGroup output;
        std::int64_t startFrame;  // in renderer frames
        double cursor;            // in clip frames
        float gain = -1.0f;       // the gain reached so far; -1 before the first sample
        bool stopping = false;
        int fadeLeft = 0;
        bool done = false;
    };
    Voice* Find(std::uint64_t id);
    const Voice* Find(std::uint64_t id) const;
    // Mixes `frames` frames of `v` from out frame `from`; sets v.done when it ended.
    static void MixVoice(Voice& v, float* out, int from, int frames);

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::uint64_t nextId_ = 1;
    std::int64_t position_ = 0;
};

}  // namespace Eng::Audio
