// A body that moves by forces and contacts on the ground plane (or, kinematic, where told).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"

namespace Eng {

// Colliders on its object and below it (down to the next Rigidbody) move with it. The body
// lives on the x-z plane: y of velocities and forces is ignored and the transform keeps its
// height; rotation is frozen. The body exists while the component is active and enabled;
// values set before that are kept and applied when it appears.
class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    // Independent of the colliders' sizes; values below a tiny positive minimum are raised.
    void SetMass(float mass);
    // Linear drag in 1/s: left alone, velocity decays as exp(-drag * t).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    // In the object's local space. Rotation is frozen, so it changes no motion; it is kept
    // for those who place things by it.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& local) { centerOfMass_ = local; }
    Vec3 worldCenterOfMass() const;

    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);

    // y is always 0.
    Vec3 velocity() const;
    // A non-finite x or z is refused with a logged error (so are such forces).
    void SetVelocity(const Vec3& velocity);
    // The body's position: x and z of the simulation, y of the transform.
    Vec3 position() const;

    // Force and Acceleration act over the next step; Impulse and VelocityChange are added at
    // its start. Ignored by kinematic bodies and while the body does not exist.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // Kinematic: moves there during the next step, pushing dynamic bodies on the way.
    // Dynamic: placed there at the next step.
    void MovePosition(const Vec3& position);

    ~Rigidbody() override;

    void OnEnable() override;
    void OnDisable() override;

    // Engine use: the body in the running physics world, or a null handle.
    Physics::BodyId bodyId() const;

private:
    friend class PhysicsSystem;
    friend class Collider;

    void DestroyBody();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    Vec3 centerOfMass_{0.0f};
    bool kinematic_ = false;
    Vec3 velocity_{0.0f};  // while there is no body

    Physics::BodyId body_;
    std::uint64_t systemId_ = 0;
    int registryIndex_ = -1;  // its slot in the system, which keeps what the sync needs
};

}  // namespace Eng
