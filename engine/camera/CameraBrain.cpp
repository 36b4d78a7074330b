// Choosing the live rig camera and blending between them.
#include "engine/camera/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace Eng {

void CameraBrain::OnEnable() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    // NOTE: the hook captures `this`; OnDisable, which always runs before the brain dies,
    // removes it.
    hook_ = engine->AddHook(EnginePhase::LateUpdate, kLateUpdateOrder, [this] {
        Step(static_cast<float>(ignoreTimeScale_ ? Time::unscaledDeltaTime() : Time::deltaTime()));
    });
}

void CameraBrain::OnDisable() {
    if (Engine* engine = Engine::TryCurrent(); engine && hook_) engine->RemoveHook(hook_);
    hook_ = {};
}

void CameraBrain::Step(float dt) {
    const std::vector<RigCamera*> live = RigCamera::LiveByPriority();
    for (RigCamera* cam : live) cam->UpdateState(dt);
    RigCamera* winner = live.empty() ? nullptr : live.front();

    if (winner != active_.Get()) {
        const bool canBlend = hasOutput_ && defaultBlend_.curve != BlendCurve::Cut &&
                              defaultBlend_.duration > 0.0f && winner != nullptr;
        if (canBlend) {
            // From the view as it is: the old camera when it still runs and no blend is under
            // way, else a frozen copy of the current output.
            RigCamera* previous = active_.Get();
            if (!blending_ && previous && previous->isLive()) {
                blendFrom_ = previous;
            } else {
                blendFrom_.Reset();
            }
            blendFromState_ = output_;
            blending_ = true;
            blendElapsed_ = 0.0f;
            blendDuration_ = defaultBlend_.duration;
            blendCurve_ = defaultBlend_.curve;
        } else {
            blending_ = false;
        }
        active_ = winner;
    }
    if (!winner) {
        blending_ = false;
        return;
    }

    CameraState state = winner->state();
    if (blending_) {
        blendElapsed_ += dt;
        // A blend of whole frames ends on its last frame despite rounding in the sum.
        if (blendElapsed_ >= blendDuration_ - 1e-5f) {
            blending_ = false;
            blendFrom_.Reset();
        } else {
            if (RigCamera* from = blendFrom_.Get(); from && from->isLive()) blendFromState_ = from->state();
            const float w = EvaluateBlendCurve(blendCurve_, blendElapsed_ / blendDuration_);
            state = LerpState(blendFromState_, state, w);
        }
    }
    Apply(state);
}

void CameraBrain::Apply(const CameraState& state) {
    output_ = state;
    hasOutput_ = true;
    transform().SetPositionAndRotation(state.position, state.rotation);
    if (Camera* camera = GetComponent<Camera>()) camera->SetFieldOfView(state.fieldOfView);
}

}  // namespace Eng
