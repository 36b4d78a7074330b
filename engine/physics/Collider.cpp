// Colliders: keeping a world shape in line with a component and its transform.
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace Eng {

// Keeps one shape in the physics world in line with each collider's settings and transform.
// Enabling registers the collider with the current engine's system and attaches its shape to the
// nearest usable Rigidbody, or to a static body of its own when there is none. Each physics step
// calls Sync on the active colliders, which sends only what differs from the last description, or
// attaches again when the carrying body is gone or no longer above. Disabling keeps the shape for
// the next enable; destroying gives it up.
GameObject* Collision::gameObject() const {
    Collider* c = collider();
    return c ? &c->gameObject() : nullptr;
}

Transform* Collision::transform() const {
    Collider* c = collider();
    return c ? &c->transform() : nullptr;
}

// Handles mean something only in the world that made them, so the system id is compared before the
// shape is checked.
Physics::ShapeId Collider::shapeId() const {
    PhysicsSystem* system = PhysicsSystem::Find();
    if (!system || system->id() != systemId_ || !system->world().IsValid(shape_)) return {};
    return shape_;
}

Collider::~Collider() {
    // Normally gone in OnDestroy; a slot must never outlive its collider.
    if (registryIndex_ < 0) return;
    // Found by id, not through the current engine, so the slot is cleared even while another
    // engine is current.
    if (PhysicsSystem* system = PhysicsSystem::WithId(systemId_)) system->Unregister(*this);
}

void Collider::OnEnable() {
    PhysicsSystem& system = PhysicsSystem::ForCurrentEngine();
    if (systemId_ != system.id()) {
        // First use, or handles of a world that is gone.
        shape_ = {};
        ownBody_ = {};
        attached_.Reset();
        bodySlot_ = -1;
        registryIndex_ = -1;
        systemId_ = system.id();
    }
    // Order matters: SetActive does nothing for an unregistered collider, and the shape may not
    // exist before Attach. Attach leaves an existing shape's enabled state alone, so a collider
    // enabled again needs the last call.
    if (registryIndex_ < 0) system.Register(*this);
    system.SetActive(*this, true);
    Attach(system);
    system.world().SetEnabled(shape_, true);
}

void Collider::OnDisable() {
    PhysicsSystem* system = PhysicsSystem::Find();
    if (!system || system->id() != systemId_) return;
    // The slot stays registered but inactive: SyncIn skips it, and the next enable finds slot and
    // shape in place.
    system->SetActive(*this, false);
    if (system->world().IsValid(shape_)) system->world().SetEnabled(shape_, false);
}

void Collider::OnDestroy() {
    PhysicsSystem* system = PhysicsSystem::Find();
    if (!system || system->id() != systemId_) return;
    DropShape(*system);
    if (registryIndex_ >= 0) system->Unregister(*this);
}

void Collider::DropShape(PhysicsSystem& system) {
    system.world().DestroyShape(shape_);
    system.world().DestroyBody(ownBody_);
    shape_ = {};
    ownBody_ = {};
}

void Collider::Park(PhysicsSystem& system) {
    Physics::World& world = system.world();
    if (!world.IsValid(shape_)) return;
    world.SetEnabled(shape_, false);
    // An own body that is still valid is reused; a new one starts where the shape's present body
    // stands, read before SetBody changes it.
    if (!world.IsValid(ownBody_)) {
        Physics::BodyDef def;
        def.type = Physics::BodyType::Static;
        def.position = world.GetPosition(world.GetBody(shape_));
        ownBody_ = world.CreateBody(def);
    }
    world.SetBody(shape_, ownBody_);
}

Rigidbody* Collider::FindBody(PhysicsSystem& system) const {
    for (GameObject* go = &gameObject(); go != nullptr; go = go->parent()) {
        for (const auto& component : go->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(component.get());
            // Walking upwards makes the nearest body win. Asking for a slot here lets Attach
            // dereference SlotOf's result without a check.
            if (rb && rb->isActiveAndEnabled() && rb->systemId_ == system.id() &&
                system.world().IsValid(rb->body_) && system.SlotOf(*rb)) {
                return rb;
            }
        }
    }
    return nullptr;
}

void Collider::Attach(PhysicsSystem& system) {
    Physics::World& world = system.world();
    Rigidbody* body = FindBody(system);
    PhysicsSystem::BodySlot* slot = body ? system.SlotOf(*body) : nullptr;
    Physics::PlaneVec base;
    Physics::BodyId target;
    if (body) {
        // Inside a step's sync the body may not have been placed yet.
        if (system.syncingIn_) system.SyncBody(*slot);
        target = body->body_;
        base = {slot->synced.x, slot->synced.z};
    } else {
        if (!world.IsValid(ownBody_)) {
            Physics::BodyDef def;
            def.type = Physics::BodyType::Static;
            Physics::ShapeDef d = Describe({0.0f, 0.0f});
            def.position = d.offset;
            ownBody_ = world.CreateBody(def);
        }
        target = ownBody_;
        base = world.GetPosition(ownBody_);
    }

    Physics::ShapeDef d = Describe(base);
    // Without a Rigidbody the static body itself moves to the shape's centre and the offset
    // becomes zero, which is the form Sync compares against later.
    if (!body) {
        world.SetPosition(ownBody_, base + d.offset);
        d.offset = {0.0f, 0.0f};
    }
    if (!world.IsValid(shape_)) {
        d.enabled = isActiveAndEnabled();
        shape_ = world.CreateShape(target, d);
        system.MapShape(shape_, *this);
    } else {
        if (world.GetBody(shape_) != target) world.SetBody(shape_, target);
        if (d.kind == Physics::ShapeKind::Circle) {
            world.SetCircle(shape_, d.offset, d.radius);
        } else {
            world.SetBox(shape_, d.offset, d.halfExtents, d.angle);
        }
        world.SetTrigger(shape_, d.isTrigger);
        world.SetContactEvents(shape_, d.contactEvents);
        world.SetLayer(shape_, d.layer);
    }
    sent_ = d;
    if (body && world.IsValid(ownBody_)) {
        world.DestroyBody(ownBody_);
        ownBody_ = {};
    }
    attached_ = body;
    bodySlot_ = body ? body->registryIndex_ : -1;
    // Unregistering a body raises its slot's generation, so AttachedSlot can tell a slot reused by
    // another body from the one attached here.
    bodyGeneration_ = slot ? slot->generation : 0;
}

Physics::ShapeDef Collider::Describe(Physics::PlaneVec base) const {
    const Mat4& m = transform().localToWorldMatrix();
    LocalShape local = localShape();
    Vec3 centre = Vec3(m * Vec4(local.center, 1.0f));
    float sx = glm::length(Vec3(m[0]));
    float sy = glm::length(Vec3(m[1]));
    float sz = glm::length(Vec3(m[2]));
    Physics::ShapeDef d;
    d.kind = local.kind;
    // Relative to the carrying body: a centre at x 5, z 7 with a base of (4, 5) gives the offset
    // (1, 2).
    d.offset = Physics::PlaneVec{centre.x, centre.z} - base;
    if (local.kind == Physics::ShapeKind::Circle) {
        // The largest scale of the three axes counts, y included: radius 0.5 under scales 1, 2 and
        // 3 becomes 1.5.
        d.radius = local.radius * std::max({sx, sy, sz});
    } else {
        d.halfExtents = {0.5f * local.size.x * sx, 0.5f * local.size.z * sz};
        // Rotation about the vertical axis: where the local x axis points on the plane.
        d.angle = (m[0][0] != 0.0f || m[0][2] != 0.0f) ? std::atan2(m[0][2], m[0][0]) : 0.0f;
    }
    d.isTrigger = isTrigger_;
    d.contactEvents = contactEvents_;
    int layer = gameObject().layer();
    // A layer outside the valid range falls back to layer 0.
    d.layer = static_cast<uint8_t>(layer >= 0 && layer < Physics::kMaxLayers ? layer : 0);
    return d;
}

void Collider::Sync(PhysicsSystem& system) {
    Physics::World& world = system.world();
    // A body in its slot is registered, hence active and enabled in this system.
    const PhysicsSystem::BodySlot* body = system.AttachedSlot(*this);
    // Attaching again also covers a body that has been unregistered: AttachedSlot then gives null
    // while bodySlot_ is still 0 or more.
    bool reattach = !world.IsValid(shape_);
    if (body) {
        // Still carried by its body above it?
        bool above = false;
        for (GameObject* go = &gameObject(); go != nullptr; go = go->parent()) {
            if (go == body->object) {
                above = true;
                break;
            }
        }
        reattach = reattach || !above;
    } else {
        // Static colliders are few: look for a body that appeared above (re-parenting).
        reattach = reattach || bodySlot_ >= 0 || FindBody(system) != nullptr;
    }
    if (reattach) {
        Attach(system);
        return;
    }

    Physics::ShapeDef d;
    if (body) {
        d = Describe({body->synced.x, body->synced.z});
    } else {
        Physics::PlaneVec at = world.GetPosition(ownBody_);
        d = Describe(at);
        // The offset is how far the centre has moved since the last sync, so a collider at rest
        // sends nothing.
        if (d.offset.x != 0.0f || d.offset.y != 0.0f) world.SetPosition(ownBody_, at + d.offset);
        d.offset = {0.0f, 0.0f};
    }
    if (d.kind != sent_.kind || d.offset != sent_.offset || d.radius != sent_.radius ||
        d.halfExtents != sent_.halfExtents || d.angle != sent_.angle) {
        if (d.kind == Physics::ShapeKind::Circle) {
            world.SetCircle(shape_, d.offset, d.radius);
        } else {
            world.SetBox(shape_, d.offset, d.halfExtents, d.angle);
        }
    }
    if (d.isTrigger != sent_.isTrigger) world.SetTrigger(shape_, d.isTrigger);
    if (d.contactEvents != sent_.contactEvents) world.SetContactEvents(shape_, d.contactEvents);
    if (d.layer != sent_.layer) world.SetLayer(shape_, d.layer);
    sent_ = d;
}

}  // namespace Eng
