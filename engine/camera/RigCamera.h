// A virtual camera: a pose for the real camera to take, following and looking at targets.
#pragma once

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <vector>

namespace Eng {

enum class FollowOffsetSpace { World, Target };

// A live rig camera (active and enabled) competes for the brain on the main camera: the
// highest `priority` wins, ties go to the one activated last. Activating a camera (or raising
// its priority) is how a game switches views; the brain blends to it.
//
// Its pose: with a follow target, the target's position plus `followOffset` (in world axes,
// or the target's own axes), otherwise its own transform's position; with a look-at target
// it turns towards the target's position plus `lookAtOffset`, otherwise it keeps its own
// transform's rotation. Damping (seconds, 0: none) smooths how fast it catches up; a camera
// going live starts at its pose at once. The pose is written to its own transform; a RigNoise
// and a RigDrift on the same object add their shake and sway to the state the brain reads (not
// to the transform).
class RigCamera : public Component {
public:
    int priority() const { return priority_; }
    void SetPriority(int value) { priority_ = value; }

    Transform* follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_ = target; }
    Transform* lookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }
    Vec3 followOffset() const { return followOffset_; }
    void SetFollowOffset(const Vec3& value) { followOffset_ = value; }
    FollowOffsetSpace followOffsetSpace() const { return offsetSpace_; }
    void SetFollowOffsetSpace(FollowOffsetSpace value) { offsetSpace_ = value; }
    Vec3 lookAtOffset() const { return lookAtOffset_; }
    void SetLookAtOffset(const Vec3& value) { lookAtOffset_ = value; }
    float followDamping() const { return followDamping_; }
    void SetFollowDamping(float seconds) { followDamping_ = seconds; }
    float lookAtDamping() const { return lookAtDamping_; }
    void SetLookAtDamping(float seconds) { lookAtDamping_ = seconds; }
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

    bool isLive() const { return isActiveAndEnabled(); }
    // The state as of the last UpdateState, noise included.
    const CameraState& state() const { return state_; }
    // Works out the pose for this frame; the brain calls it once per frame for every live
    // camera, before choosing.
    void UpdateState(float deltaSeconds);

    // Live cameras, highest priority first, ties: activated last first.
    static std::vector<RigCamera*> LiveByPriority();

    void OnEnable() override;
    void OnDisable() override;

private:
    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    Vec3 followOffset_{0.0f, 5.0f, -10.0f};
    FollowOffsetSpace offsetSpace_ = FollowOffsetSpace::World;
    Vec3 lookAtOffset_{0.0f};
    float followDamping_ = 0.0f;
    float lookAtDamping_ = 0.0f;
    float fieldOfView_ = 60.0f;
    CameraState state_;
    bool fresh_ = true;  // no pose yet since going live: no damping
    std::uint64_t activation_ = 0;
};

}  // namespace Eng
