// One virtual camera of the game scene.
#include "src/gameplay/cameras/VirtualCamera.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace Halvren::Mobrush::Cameras {

namespace {

// Switches one rig camera's object on and off, aims it and shakes it through its noise component.
// SetShake starts a routine that raises both gains by tweens, lowers them again and then waits.
// Switching the object or destroying this component ends that routine early. Tweens and routine
// look the noise up again at each use and skip the work when it is gone.
Eng::Tween TweenGain(Eng::RigNoise& noise, bool amplitude, float end, float seconds) {
    Eng::Ref<Eng::RigNoise> target(noise);
    Eng::Tween tween = Eng::Tweens::To(
        [target, amplitude] {
            const Eng::RigNoise* n = target.Get();
            return n ? (amplitude ? n->amplitudeGain() : n->frequencyGain()) : 0.0f;
        },
        [target, amplitude](float value) {
            if (Eng::RigNoise* n = target.Get()) amplitude ? n->SetAmplitudeGain(value) : n->SetFrequencyGain(value);
        },
        end, seconds);
    // Ties the tween to the noise component, which is what the Kill calls in SetShake and
    // StopNoise go by.
    tween.SetTarget(noise);
    return tween;
}

}  // namespace

bool VirtualCamera::IsActive() const {
    const Eng::RigCamera* camera = cm.Get();
    return camera && camera->gameObject().activeSelf();
}

void VirtualCamera::SetActive(bool isActive) {
    if (IsActive() != isActive) SetActiveInternal(isActive);
}

void VirtualCamera::SetActiveInternal(bool isActive) {
    if (Eng::RigCamera* camera = cm.Get()) camera->gameObject().SetActive(isActive);
    // The routine is stopped before the gains are zeroed, so that it cannot start another tween
    // afterwards.
    if (noiseRoutine_) {
        StopNoise();
        SetShake(nullptr);
    }
}

void VirtualCamera::LookAt(Eng::Transform* target) {
    if (Eng::RigCamera* camera = cm.Get()) {
        camera->SetLookAt(target);
        camera->SetFollow(target);
    }
}

void VirtualCamera::SetShake(const CameraShake* shake) {
    Eng::RigCamera* camera = cm.Get();
    Eng::RigNoise* noise = camera ? camera->GetComponent<Eng::RigNoise>() : nullptr;
    if (!noise) {
        isShaking_ = false;
        return;
    }
    if (!shake || !shake->noise) {
        isShaking_ = false;
        Eng::Tweens::Kill(*noise);
        noise->SetAmplitudeGain(0.0f);
        noise->SetFrequencyGain(0.0f);
        return;
    }
    // Ends the earlier routine and its tweens, so that two shakes do not drive the same gains.
    StopNoise();
    noiseRoutine_ = Eng::StartRoutine(*this, SetNoise(Eng::Ref<Eng::RigNoise>(noise), *shake));
}

// With a transitionTime of 1 and a duration of 2 the gains take 0.5 s up and 0.5 s down, then 2 s
// pass, so IsShaking holds for about 3 s.
Eng::FrameRoutine VirtualCamera::SetNoise(Eng::Ref<Eng::RigNoise> noise, CameraShake shake) {
    // Hosted by this camera: the routine is stopped before it could resume into a dead one.
    const float half = shake.transitionTime * 0.5f;
    if (Eng::RigNoise* n = noise.Get()) {
        n->SetProfile(shake.noise->shakeNoise);
        isShaking_ = true;
        TweenGain(*n, true, shake.noise->amplitudeGain, half);
        TweenGain(*n, false, shake.noise->frequencyGain, half);
    }
    co_await Eng::Wait::Seconds(half);
    if (Eng::RigNoise* n = noise.Get()) {
        TweenGain(*n, true, 0.0f, half);
        TweenGain(*n, false, 0.0f, half);
    }
    co_await Eng::Wait::Seconds(half);
    co_await Eng::Wait::Seconds(shake.duration);
    isShaking_ = false;
    // Cleared so that SetActiveInternal does not take a finished shake for a running one.
    noiseRoutine_ = {};
}

void VirtualCamera::StopNoise() {
    if (noiseRoutine_) Eng::StopRoutine(noiseRoutine_);
    noiseRoutine_ = {};
    if (Eng::RigCamera* camera = cm.Get()) {
        if (Eng::RigNoise* noise = camera->GetComponent<Eng::RigNoise>()) Eng::Tweens::Kill(*noise);
    }
}

void VirtualCamera::OnDestroy() { StopNoise(); }

}  // namespace Halvren::Mobrush::Cameras
