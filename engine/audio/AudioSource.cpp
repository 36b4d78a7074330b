// Audio sources.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Eng::Audio {

namespace {
// The running engine's renderer while it takes work, else null (the engine shuts down).
AudioRenderer* LiveRenderer() {
    // Checked before AudioSystem::Current is asked for, so callers get null when no engine is
    // running.
    if (!Engine::TryCurrent()) return nullptr;
    AudioSystem& system = AudioSystem::Current();
    return system.isShutDown() ? nullptr : &system.renderer();
}
}  // namespace

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again leaves a playing sound undisturbed.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // Clamped here as well as in the renderer, so that volume() reports the level in use.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    // The handle may belong to a voice that has ended. The renderer then finds nothing and ignores
    // the call, as ids are not reused.
    if (voice_)
        if (AudioRenderer* r = LiveRenderer()) r->SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, -3.0f, 3.0f) : 1.0f;
    if (voice_)
        if (AudioRenderer* r = LiveRenderer()) r->SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_)
        if (AudioRenderer* r = LiveRenderer()) r->SetLoop(voice_, loop_);
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup group) {
    output_ = std::move(group);
    if (voice_)
        if (AudioRenderer* r = LiveRenderer()) r->SetOutput(voice_, output_);
}

void AudioSource::Play() { PlayDelayed(0.0); }

void AudioSource::PlayDelayed(double seconds) {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Cannot play the disabled audio source on '" + gameObject().name() + "'");
        return;
    }
    AudioRenderer* r = LiveRenderer();
    if (!r) return;
    // The old voice fades out while the new one starts, so a quick replay overlaps briefly instead
    // of clicking.
    if (voice_) r->Stop(voice_);
    // The voice takes the settings as they are now; later changes reach it through the setters. A
    // clip without frames yields an empty handle.
    voice_ = r->Start({clip_, volume_, pitch_, loop_, output_, seconds});
}

void AudioSource::Stop() {
    if (!voice_) return;
    if (AudioRenderer* r = LiveRenderer()) r->Stop(voice_);
    // Cleared even when the renderer is gone, so a second Stop, as from OnDisable and then
    // OnDestroy, returns at once.
    voice_ = {};
}

bool AudioSource::isPlaying() const {
    if (!voice_) return false;
    AudioRenderer* r = LiveRenderer();
    // The handle outlives a sound that ended by itself, so the renderer has to be asked.
    return r && r->IsPlaying(voice_);
}

double AudioSource::time() const {
    if (!voice_) return 0.0;
    AudioRenderer* r = LiveRenderer();
    return r ? r->ClipTime(voice_) : 0.0;
}

void AudioSource::OnEnable() {
    // Runs on every OnEnable, so a source that is disabled and enabled again starts from the
    // beginning.
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Eng::Audio
