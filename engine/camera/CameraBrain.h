// The brain on the real camera: takes the pose of the winning rig camera and blends when the
// winner changes.
#pragma once

#include "engine/camera/CameraState.h"
#include "engine/camera/RigCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace Eng {

// Runs in the LateUpdate phase after every component's LateUpdate (so targets have moved):
// updates every live rig camera, picks the winner (RigCamera::LiveByPriority), and moves its
// own transform (and the lens of a Camera on the same object) to the winner's state. When
// the winner changes, it blends from where the view was to the new camera over
// `defaultBlend`; a change during a blend starts from the view of that moment. With no live
// rig camera it leaves the transform alone. The first winner is taken without a blend.
class CameraBrain : public Component {
public:
    // The order of the brain's hook among the LateUpdate hooks.
    static constexpr int kLateUpdateOrder = 1000;

    CameraBlendDefinition defaultBlend() const { return defaultBlend_; }
    void SetDefaultBlend(const CameraBlendDefinition& value) { defaultBlend_ = value; }
    // Blends on the unscaled clock (a paused game still blends).
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void SetIgnoreTimeScale(bool value) { ignoreTimeScale_ = value; }

    RigCamera* activeCamera() const { return active_.Get(); }
    bool IsBlending() const { return blending_; }
    // 0..1 through the current blend (1 when not blending).
    float blendProgress() const { return blending_ ? blendElapsed_ / blendDuration_ : 1.0f; }
    const CameraState& output() const { return output_; }

    // One step of the brain; the engine hook calls it every frame with the frame's delta.
    void Step(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const CameraState& state);

    CameraBlendDefinition defaultBlend_;
    bool ignoreTimeScale_ = false;
    Ref<RigCamera> active_;
    bool hasOutput_ = false;
    CameraState output_;
    // The blend's start: a camera still live keeps moving during the blend; once it is gone
    // the blend starts from its last state.
    Ref<RigCamera> blendFrom_;
    CameraState blendFromState_;
    bool blending_ = false;
    float blendElapsed_ = 0.0f;
    float blendDuration_ = 1.0f;
    BlendCurve blendCurve_ = BlendCurve::EaseInOut;
    HookHandle hook_;
};

}  // namespace Eng
