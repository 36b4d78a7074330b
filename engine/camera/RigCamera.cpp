// Rig camera poses and the registry of live rig cameras.
#include "engine/camera/RigCamera.h"

#include "engine/camera/RigDrift.h"
#include "engine/camera/RigNoise.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace Eng {

namespace {

std::vector<Ref<RigCamera>>& Live() {
    static std::vector<Ref<RigCamera>> live;
    return live;
}
// Grows with each OnEnable, so no two live cameras tie on it.
std::uint64_t nextActivation = 1;

// The share of the remaining distance to cover in this step. The exponential makes it independent
// of frame rate: with damping 0.5, one step of 0.5 s covers 1 - 1/e, about 63%, and two steps of
// 0.25 s cover the same.
float Follow(float damping, float dt) { return damping <= 0.0f ? 1.0f : 1.0f - std::exp(-dt / damping); }

}  // namespace

void RigCamera::OnEnable() {
    fresh_ = true;
    activation_ = nextActivation++;
    Live().emplace_back(this);
}

// Also sweeps out references whose camera has died.
void RigCamera::OnDisable() {
    auto& live = Live();
    live.erase(std::remove_if(live.begin(), live.end(),
                              [this](const Ref<RigCamera>& c) { return !c.IsAlive() || c.GetUnchecked() == this; }),
               live.end());
}

std::vector<RigCamera*> RigCamera::LiveByPriority() {
    std::vector<RigCamera*> out;
    for (const auto& ref : Live())
        if (RigCamera* c = ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    // Priorities 10, 10 and 20 with activations 5, 3 and 4 come out as 20, then 10 (activation 5),
    // then 10 (activation 3).
    std::stable_sort(out.begin(), out.end(), [](const RigCamera* a, const RigCamera* b) {
        return a->priority_ != b->priority_ ? a->priority_ > b->priority_ : a->activation_ > b->activation_;
    });
    return out;
}

void RigCamera::UpdateState(float dt) {
    Transform& t = transform();
    Vec3 desired = t.position();
    if (const Transform* target = follow_.Get()) {
        desired = target->position() +
                  (offsetSpace_ == FollowOffsetSpace::Target ? target->rotation() * followOffset_ : followOffset_);
    }
    // Without a follow target, desired is the current position and the mix leaves it in place.
    const Vec3 position = fresh_ ? desired : glm::mix(t.position(), desired, Follow(followDamping_, dt));

    Quat rotation = t.rotation();
    if (const Transform* target = lookAt_.Get()) {
        // Aims from the damped position just computed, not from the desired one, so the target
        // stays centred while the camera lags behind.
        const Vec3 dir = target->position() + lookAtOffset_ - position;
        // A camera sitting on its target has no direction to look in, so it keeps its rotation.
        if (glm::length(dir) > 1e-5f) {
            const Quat wanted = LookRotation(dir);
            rotation = fresh_ ? wanted : glm::slerp(rotation, wanted, Follow(lookAtDamping_, dt));
        }
    }
    // Written before noise and drift are added. The next step damps from this transform, so shake
    // stored here would feed back into the follow motion.
    t.SetPositionAndRotation(position, rotation);
    fresh_ = false;

    state_.position = position;
    state_.rotation = rotation;
    state_.fieldOfView = fieldOfView_;
    if (RigNoise* noise = GetComponent<RigNoise>(); noise && noise->isActiveAndEnabled()) {
        noise->Advance(dt);
        state_.position += rotation * noise->positionOffset();
        state_.rotation = rotation * QuatFromEuler(noise->rotationOffset());
    }
    if (RigDrift* drift = GetComponent<RigDrift>(); drift && drift->isActiveAndEnabled()) {
        drift->Advance(dt);
        state_.position += rotation * drift->positionOffset();
        // Multiplies onto the rotation that may already hold the noise, so both add up. The
        // position offset above uses the unshaken rotation, so noise does not tilt the drift's
        // path.
        state_.rotation = state_.rotation * QuatFromEuler(drift->rotationOffset());
    }
}

}  // namespace Eng
