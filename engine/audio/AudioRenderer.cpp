// Mixing voices.
#include "engine/audio/AudioRenderer.h"

#include <algorithm>
#include <cmath>

namespace Eng::Audio {

namespace {

// Keeps a list of voices and sums them into stereo blocks. Start appends a voice with its start
// frame on the renderer's clock; the setters and Stop find it by id and change its state under the
// lock. Render clears the block, lets MixVoice add each voice that is due, erases those marked
// done and then advances the clock. Cursor, gain and fade count live in the voice, so a sound
// carries on seamlessly from block to block.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// A pitch of 0 is allowed: the cursor then stands still, so the voice does not reach an end by
// itself.
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, -3.0f, 3.0f) : 1.0f; }

}  // namespace

VoiceId AudioRenderer::Start(const VoiceDef& def) {
    // MixVoice relies on at least one frame: it wraps positions modulo the frame count, and
    // backwards play starts at frames - 1.
    if (!def.clip || def.clip->frames() == 0) return {};
    std::lock_guard lock(mutex_);
    Voice v{};
    v.id = nextId_++;
    v.clip = def.clip;
    v.volume = ClampVolume(def.volume);
    v.pitch = ClampPitch(def.pitch);
    v.loop = def.loop;
    v.output = def.output;
    const double delay = std::isfinite(def.delay) ? std::max(0.0, def.delay) : 0.0;
    // A delay of 0.5 s puts the start 22050 frames after the current position.
    v.startFrame = position_ + static_cast<std::int64_t>(std::llround(delay * kOutputFrequency));
    // Backwards play starts at the last sample.
    v.cursor = v.pitch < 0.0f ? static_cast<double>(def.clip->frames() - 1) : 0.0;
    voices_.push_back(std::move(v));
    return {voices_.back().id};
}

AudioRenderer::Voice* AudioRenderer::Find(std::uint64_t id) {
    for (auto& v : voices_)
        if (v.id == id && !v.stopping && !v.done) return &v;
    return nullptr;
}

const AudioRenderer::Voice* AudioRenderer::Find(std::uint64_t id) const {
    for (const auto& v : voices_)
        if (v.id == id && !v.stopping && !v.done) return &v;
    return nullptr;
}

void AudioRenderer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id.value)) v->volume = ClampVolume(volume);
}

void AudioRenderer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id.value)) v->pitch = ClampPitch(pitch);
}

void AudioRenderer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id.value)) v->loop = loop;
}

void AudioRenderer::SetOutput(VoiceId id, AudioMixerGroup output) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id.value)) v->output = std::move(output);
}

void AudioRenderer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id.value);
    if (!v) return;
    v->stopping = true;
    // One that has not sounded yet has nothing to fade.
    if (v->startFrame >= position_ || v->gain <= 0.0f) {
        v->done = true;
        return;
    }
    v->fadeLeft = kStopFadeFrames;
}

void AudioRenderer::StopAll() {
    std::lock_guard lock(mutex_);
    // Cuts every voice at once, without the fade that Stop gives.
    voices_.clear();
}

bool AudioRenderer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id.value) != nullptr;
}

double AudioRenderer::ClipTime(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id.value);
    return v ? v->cursor / v->clip->frequency() : 0.0;
}

std::size_t AudioRenderer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

std::int64_t AudioRenderer::position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

void AudioRenderer::MixVoice(Voice& v, float* out, int from, int frames) {
    static_assert(kOutputChannels == 2, "the mix writes a left and a right sample per frame");
    const AudioClip& clip = *v.clip;
    const float* s = clip.samples().data();
    const int channels = clip.channels();
    const std::int64_t n = clip.frames();
    // Clip frames to advance per output frame: a 22050 Hz clip at pitch 1 moves 0.5, at pitch 2 it
    // moves 1, and a negative pitch moves back.
    const double step = static_cast<double>(v.pitch) * clip.frequency() / kOutputFrequency;
    // Read once per block, so a changed mixer level is heard from the next block on, through the
    // ramp below.
    const float target = v.volume * (v.output ? v.output.mixer->EffectiveGain(v.output.index) : 1.0f);
    if (v.gain < 0.0f) v.gain = target;  // a new voice starts at its level
    // While stopping, v.gain is left alone, so the fade keeps the same starting level even when it
    // spans several blocks.
    const float stopGain = v.gain;
    constexpr float kMaxGainStep = 1.0f / kVolumeRampFrames;

    // The sample of clip frame `i` on channel `c`, past either end silent unless looping.
    auto sample = [&](std::int64_t i, int c) -> float {
        if (i >= n || i < 0) {
            if (!v.loop) return 0.0f;
            // The remainder of a negative number is negative in C++, hence the second step: with n
            // = 100, -1 becomes 99 and 100 becomes 0.
            i = ((i % n) + n) % n;
        }
        return s[i * channels + (channels == 2 ? c : 0)];
    };

    for (int f = from; f < from + frames; ++f) {
        float g;
        if (v.stopping) {
            if (v.fadeLeft <= 0) {
                v.done = true;
                return;
            }
            // Falls in a straight line from the full level at 220 frames left to half at 110.
            g = stopGain * static_cast<float>(v.fadeLeft) / kStopFadeFrames;
            --v.fadeLeft;
        } else {
            // Moves at most 1/441 per frame; min and max stop it exactly on the target instead of
            // swinging around it.
            if (v.gain < target) v.gain = std::min(target, v.gain + kMaxGainStep);
            else if (v.gain > target) v.gain = std::max(target, v.gain - kMaxGainStep);
            g = v.gain;
        }
        const auto i = static_cast<std::int64_t>(v.cursor);  // the cursor is never negative here
        const float frac = static_cast<float>(v.cursor - static_cast<double>(i));
        float a0, b0, a1, b1;
        // Interpolation reads frame i and the one after it, so the last frame needs the slower
        // path, which yields silence or the loop's first frame.
        if (i + 1 < n) {
            // Inside the clip, the usual case: no wrapping to think of.
            const float* p = s + i * channels;
            a0 = p[0];
            b0 = p[channels];
            a1 = channels == 2 ? p[1] : a0;
            b1 = channels == 2 ? p[channels + 1] : b0;
        } else {
            a0 = sample(i, 0);
            b0 = sample(i + 1, 0);
            a1 = sample(i, 1);
            b1 = sample(i + 1, 1);
        }
        // Added, not assigned, since other voices may already be in the block. A cursor of 7.25
        // takes three quarters of frame 7 and one quarter of frame 8.
        out[f * kOutputChannels] += g * (a0 + (b0 - a0) * frac);
        out[f * kOutputChannels + 1] += g * (a1 + (b1 - a1) * frac);
        v.cursor += step;
        if (v.cursor >= static_cast<double>(n) || v.cursor < 0.0) {
            if (!v.loop) {
                v.done = true;
                return;
            }
            // Keeps the overshoot so the loop stays in time: with n = 100, 100.5 becomes 0.5 and
            // -0.5 becomes 99.5. fmod also copes with a step longer than the clip.
            v.cursor = std::fmod(v.cursor, static_cast<double>(n));
            if (v.cursor < 0.0) v.cursor += static_cast<double>(n);
        }
    }
}

void AudioRenderer::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    const int frames = static_cast<int>(out.size() / kOutputChannels);
    std::lock_guard lock(mutex_);
    const std::int64_t blockStart = position_;
    for (Voice& v : voices_) {
        if (v.done || v.startFrame >= blockStart + frames) continue;
        // With a block of 512 frames from 1000, a voice due at 1200 is mixed from frame 200 for
        // 312 frames; one due at 1512 waits for the next block.
        const int from = static_cast<int>(std::max<std::int64_t>(0, v.startFrame - blockStart));
        MixVoice(v, out.data(), from, frames - from);
    }
    // Done after the loop, because erasing inside it would invalidate the iteration.
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
    position_ += frames;
}

}  // namespace Eng::Audio
