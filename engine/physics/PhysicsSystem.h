// Joins the physics world to an engine: keeps bodies and transforms in step around every
// fixed step and delivers the step's trigger and collision events to components.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace Eng {

class Collider;
class Rigidbody;

// One per engine, made when the first Rigidbody or Collider becomes active, and hooked into
// the engine's fixed step at kHookOrder. Dropped when the engine shuts down; components that
// outlive it lose their bodies quietly.
//
// A step: every active Rigidbody whose transform was moved (by itself or a parent) since the
// last step is placed there; every active collider takes its centre, size, rotation about the
// vertical axis, trigger flag and layer from its transform and object; the world steps
// fixedDeltaTime; dynamic bodies write their new x and z back (y is kept); then the step's
// events are delivered: trigger events, then collision events, each in the world's order
// (Enter, Stay, Exit), for each pair first to the lower side's objects, then to the other's.
// A side's objects are the collider's object and, when different, its rigid body's object;
// every active and enabled component there gets the call, in component order.
//
// NOTE: a collider destroyed while touching something ends its pairs without an Exit call on
// either side: there is no collider left to pass. Disabled, or its object (or its body's)
// deactivated, it keeps its shape switched off, and its pairs end with Exit calls on the next
// step to every component still active on either side (destroyed before that step, it goes
// unheard all the same).
//
// Handlers may create, move, disable or destroy objects: a component or collider destroyed by
// an earlier handler is skipped, everything else takes effect at the next step.
class PhysicsSystem {
public:
    static constexpr int kHookOrder = 0;

    // The running engine's system, made and hooked on first use. Throws without an engine.
    static PhysicsSystem& ForCurrentEngine();
    // The running engine's system, or null (no engine, or no physics used yet).
    static PhysicsSystem* Find();

    // Only ForCurrentEngine can make the key.
    class Key {
        friend class PhysicsSystem;
        Key() = default;
    };
    PhysicsSystem(Engine& engine, Key);
    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    Physics::World& world() { return world_; }
    // Unique per system for the run, so that components recognise handles of an older one.
    std::uint64_t id() const { return id_; }

    // One step now (the engine's fixed-step hook calls it with fixedDeltaTime).
    void Step(float dt);

    // Where the steps' time went, summed over the steps since timing was switched on, in the
    // units of the clock given. Benchmarks and profiles read it; off (no clock), a step reads
    // no clock at all.
    struct StepTimes {
        double syncIn = 0.0;   // transforms and colliders into the world
        double world = 0.0;    // the world's own step
        double syncOut = 0.0;  // positions back to the transforms
        double events = 0.0;   // trigger and collision calls
        std::uint64_t steps = 0;
    };
    using TimeSource = double (*)();
    // Null switches timing off. Either way the sums start again from zero.
    void SetStepTimer(TimeSource clock);
    const StepTimes& stepTimes() const { return stepTimes_; }

    // Component use.
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void MapShape(Physics::ShapeId shape, Collider& collider);

private:
    friend class Collider;

    void SyncSettings();
    void SyncIn();
    // Places a registered body where its transform moved, once per step: colliders ask for
    // their body right before they use it, so each body's data is still in the cache when its
    // colliders (on its object and just below) are brought in line.
    void SyncBody(Rigidbody& body);
    void SyncOut();
    void DeliverEvents();
    Collider* ColliderOf(Physics::ShapeId shape) const;

    Engine* engine_;  // the owner of this system; it destroys the system at shutdown
    std::uint64_t id_;
    HookHandle hook_;
    unsigned settingsRevision_ = 0;
    std::uint64_t syncStep_ = 0;  // counts SyncIn runs, to sync each body once in one
    std::size_t bodiesSynced_ = 0;  // in the running SyncIn
    bool syncingIn_ = false;
    Physics::World world_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<Collider>> byShape_;  // by shape index
    // Reused every step.
    std::vector<Physics::TriggerEvent> triggerEvents_;
    std::vector<Physics::ContactEvent> contactEvents_;
    std::vector<Ref<Component>> receivers_;
    TimeSource stepClock_ = nullptr;
    StepTimes stepTimes_;
};

}  // namespace Eng
