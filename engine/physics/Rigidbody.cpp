// A body on the ground plane, driven by the physics world.
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace Eng {

namespace {

Physics::PlaneVec Plane(const Vec3& v) { return {v.x, v.z}; }

}  // namespace

Physics::BodyId Rigidbody::bodyId() const {
    PhysicsSystem* system = PhysicsSystem::Find();
    if (!system || system->id() != systemId_ || !system->world().IsValid(body_)) return {};
    return body_;
}

void Rigidbody::SetMass(float mass) {
    mass_ = std::max(mass, 1e-6f);
    if (Physics::BodyId id = bodyId(); !id.IsNull()) PhysicsSystem::Find()->world().SetMass(id, mass_);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    if (Physics::BodyId id = bodyId(); !id.IsNull()) {
        PhysicsSystem::Find()->world().SetLinearDrag(id, drag_);
    }
}

Vec3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass_); }

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (kinematic) velocity_ = Vec3(0.0f);
    if (Physics::BodyId id = bodyId(); !id.IsNull()) {
        PhysicsSystem::Find()->world().SetType(
            id, kinematic ? Physics::BodyType::Kinematic : Physics::BodyType::Dynamic);
    }
}

Vec3 Rigidbody::velocity() const {
    if (Physics::BodyId id = bodyId(); !id.IsNull()) {
        Physics::PlaneVec v = PhysicsSystem::Find()->world().GetVelocity(id);
        return {v.x, 0.0f, v.y};
    }
    return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (Physics::BodyId id = bodyId(); !id.IsNull()) {
        PhysicsSystem::Find()->world().SetVelocity(id, Plane(velocity));
        return;
    }
    // Kept for the body to come: refused now, not when it appears.
    if (Physics::CheckFinite("velocity", Plane(velocity))) {
        velocity_ = Vec3(velocity.x, 0.0f, velocity.z);
    }
}

Vec3 Rigidbody::position() const {
    if (Physics::BodyId id = bodyId(); !id.IsNull()) {
        PhysicsSystem& system = *PhysicsSystem::Find();
        Physics::PlaneVec p = system.world().GetPosition(id);
        const PhysicsSystem::BodySlot* slot = system.SlotOf(*this);
        return {p.x, slot ? slot->synced.y : transform().position().y, p.y};
    }
    return transform().position();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (Physics::BodyId id = bodyId(); !id.IsNull()) {
        PhysicsSystem::Find()->world().AddForce(id, Plane(force), mode);
    }
}

void Rigidbody::MovePosition(const Vec3& position) {
    Physics::BodyId id = bodyId();
    if (id.IsNull()) {
        transform().SetPosition(position);
        return;
    }
    Physics::World& world = PhysicsSystem::Find()->world();
    if (kinematic_) {
        world.MoveKinematic(id, Plane(position));
    } else {
        world.SetPosition(id, Plane(position));
    }
}

Rigidbody::~Rigidbody() {
    // Normally gone in OnDisable; a slot must never outlive its body.
    if (registryIndex_ < 0) return;
    if (PhysicsSystem* system = PhysicsSystem::WithId(systemId_)) system->Unregister(*this);
}

void Rigidbody::OnEnable() {
    PhysicsSystem& system = PhysicsSystem::ForCurrentEngine();
    Physics::World& world = system.world();
    Physics::BodyDef def;
    def.type = kinematic_ ? Physics::BodyType::Kinematic : Physics::BodyType::Dynamic;
    def.position = Plane(transform().position());
    def.velocity = Plane(velocity_);
    def.mass = mass_;
    def.linearDrag = drag_;
    body_ = world.CreateBody(def);
    systemId_ = system.id();
    system.Register(*this);
    // Colliders below that moved with an outer body, or were static, move with this one now.
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) {
        if (c->isActiveAndEnabled() && c->systemId_ == system.id()) c->Attach(system);
    }
}

void Rigidbody::OnDisable() { DestroyBody(); }

void Rigidbody::DestroyBody() {
    PhysicsSystem* system = PhysicsSystem::Find();
    if (!system || system->id() != systemId_) {
        body_ = {};
        return;
    }
    Physics::World& world = system->world();
    if (world.IsValid(body_)) {
        Physics::PlaneVec v = world.GetVelocity(body_);
        velocity_ = kinematic_ ? Vec3(0.0f) : Vec3(v.x, 0.0f, v.y);
    }
    system->Unregister(*this);
    // Colliders that stay behind move on to another body. Those switched off with it keep
    // their shapes, disabled, so that what they touch hears them leave on the next step (a
    // shape destroyed here would end its pairs unheard); they move onto a body again when they
    // come back. Those going away with this object lose their shapes with the body.
    if (!gameObject().destroyed()) {
        for (Collider* c : gameObject().GetComponentsInChildren<Collider>(true)) {
            if (c->attached_.GetUnchecked() != this || c->systemId_ != system->id()) continue;
            c->attached_.Reset();
            c->bodySlot_ = -1;
            if (c->isActiveAndEnabled()) {
                c->Attach(*system);
            } else {
                c->Park(*system);
            }
        }
    }
    world.DestroyBody(body_);
    body_ = {};
}

}  // namespace Eng
