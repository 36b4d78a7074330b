// Sound effects that remove themselves.
#include "src/sounds/SoundObject.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Vorn::Sound {

void SoundObject::Play(AudioClipPtr clip, float volume, float pitch, float delay, float duration) {
    // A clip lasts its length divided by the pitch: at 0.5 it plays twice as long, and the
    // object must not cut it at its length at pitch 1. A pitch near 0 would last for ever;
    // such a sound is kept for the clip's own length.
    const float speed = std::abs(pitch) >= 0.01f ? std::abs(pitch) : 1.0f;
    const float length = static_cast<float>(clip->length()) / speed;
    remaining_ = duration < 0.0f || duration > length ? length : duration;
    delayLeft_ = std::isfinite(delay) && delay > 0.0f ? delay : 0.0f;
    Eng::Audio::AudioSource& s = *source;
    s.SetClip(std::move(clip));
    s.SetVolume(volume);
    s.SetPitch(pitch);
    s.PlayDelayed(delayLeft_);
}

void SoundObject::Update() {
    if (!source || !source->isPlaying()) {
        Eng::Destroy(gameObject());
        return;
    }
    float dt = static_cast<float>(Eng::Time::deltaTime());
    if (delayLeft_ > 0.0f) {
        const float waited = std::min(delayLeft_, dt);
        delayLeft_ -= waited;
        dt -= waited;
    }
    remaining_ -= dt;
    if (remaining_ <= 0.0f) Eng::Destroy(gameObject());
}

}  // namespace Vorn::Sound
