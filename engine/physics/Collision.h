// What a component learns about a contact between solid colliders (OnCollisionEnter/Stay/Exit).
#pragma once

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Eng {

class Collider;
class Rigidbody;

// One point of a contact, seen from the receiving collider: the normal points from the other
// collider towards the receiving one. Heights are 0: contacts live on the ground plane.
struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    // Negative when the colliders overlap.
    float separation = 0.0f;
};

// Valid for the duration of the call that receives it; keep what you need, not the record.
// The other side is referenced weakly: a handler earlier in the same delivery may have
// destroyed it, so check collider() before use.
struct Collision {
    Ref<Collider> otherCollider;
    Ref<Rigidbody> otherRigidbody;
    // Velocity of the other body relative to the receiving one.
    Vec3 relativeVelocityValue{0.0f};
    // Impulse the solver applied to the receiving body in the step.
    Vec3 impulseValue{0.0f};
    ContactPoint contact;
    // 0 on Exit (the colliders no longer touch), else 1.
    int contactCountValue = 0;

    // The other collider, or null when it is gone.
    Collider* collider() const { return otherCollider.Get(); }
    Rigidbody* rigidbody() const { return otherRigidbody.Get(); }
    GameObject* gameObject() const;
    Transform* transform() const;
    Vec3 relativeVelocity() const { return relativeVelocityValue; }
    Vec3 impulse() const { return impulseValue; }
    int contactCount() const { return contactCountValue; }
    const ContactPoint& GetContact(int index) const {
        if (index < 0 || index >= contactCountValue) {
            throw std::out_of_range("collision contact index out of range");
        }
        return contact;
    }
};

}  // namespace Eng
