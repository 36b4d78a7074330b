// Base of the colliders: a shape on the ground plane, solid or a trigger, on its object's layer.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"

namespace Eng {

class PhysicsSystem;
class Rigidbody;

// The collider moves with the nearest active Rigidbody on its object or above it; without one
// it is static. Its shape follows the transform: position, scale, and rotation about the
// vertical axis (tilts are ignored; heights never matter). It meets other colliders on layers
// that meet its object's layer (PhysicsSettings).
//
// Triggers never push: they report what enters, stays and leaves (OnTriggerEnter/Stay/Exit
// on the components of both sides). A pair of colliders only reports when at least one side
// has a Rigidbody (kinematic counts). Solid colliders push dynamic bodies and report
// OnCollisionEnter/Stay/Exit.
//
// NOTE: subclasses that override OnEnable, OnDisable or OnDestroy must call the base.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // Solid colliders: whether contacts with this collider call OnCollisionEnter/Stay/Exit
    // (when either collider of a pair asks; on by default).
    // NOTE: switch it off where nobody listens and bodies touch in masses (a crowd's units):
    // every touching pair calls every component of both objects in every step.
    bool contactEvents() const { return contactEvents_; }
    void SetContactEvents(bool report) { contactEvents_ = report; }
    // The Rigidbody it moves with, or null when it is static. Not to be stored: use Ref.
    Rigidbody* attachedRigidbody() const { return attached_.Get(); }

    ~Collider() override;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine use: the shape in the running physics world, or a null handle.
    Physics::ShapeId shapeId() const;

protected:
    // The shape in the object's local space.
    struct LocalShape {
        Physics::ShapeKind kind = Physics::ShapeKind::Circle;
        Vec3 center{0.0f};
        float radius = 0.0f;  // circles
        Vec3 size{0.0f};      // boxes, full size
    };
    virtual LocalShape localShape() const = 0;

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    // The nearest live Rigidbody on this object or above it, or null.
    Rigidbody* FindBody(PhysicsSystem& system) const;
    // Finds the body to move with and puts the shape on it (made on first use).
    void Attach(PhysicsSystem& system);
    // Gives up the shape (and the static body of its own).
    void DropShape(PhysicsSystem& system);
    // Keeps the shape, disabled, on a static body of its own while its body goes away, so that
    // its pairs end with Exit events.
    void Park(PhysicsSystem& system);
    // Brings the world's shape in line with the transform and the settings.
    void Sync(PhysicsSystem& system);
    Physics::ShapeDef Describe(Physics::PlaneVec base) const;

    bool isTrigger_ = false;
    bool contactEvents_ = true;
    Ref<Rigidbody> attached_;
    // The attached body's slot in the system and the slot's generation then (-1: static), so
    // that the step reaches the body without its reference; a body gone since shows as a
    // changed generation.
    int bodySlot_ = -1;
    std::uint32_t bodyGeneration_ = 0;
    Physics::ShapeId shape_;
    Physics::BodyId ownBody_;  // a static body when no Rigidbody carries the collider
    std::uint64_t systemId_ = 0;
    int registryIndex_ = -1;
    // What the world has, so that only changes are sent.
    Physics::ShapeDef sent_;
};

}  // namespace Eng
