// Joins the physics world to an engine: keeps bodies and transforms in step around every
// fixed step and delivers the step's trigger and collision events to components.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace Eng {

class Collider;
class GameObject;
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
    // The system with this id while it lives, whichever engine runs (components leaving
    // without their lifecycle calls use it to unregister).
    static PhysicsSystem* WithId(std::uint64_t id);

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
    friend class Rigidbody;

    // What the steps need of a registered body, in a slot that stays put while the body is
    // registered: the sync walks these plain arrays instead of reaching every body through its
    // reference, its component and its object.
    struct BodySlot {
        Rigidbody* body = nullptr;  // null: a free slot
        GameObject* object = nullptr;
        Physics::BodyId id;
        std::uint32_t generation = 0;  // counts the slot's reuses, so stale indices are seen
        std::uint32_t order = 0;       // where in bodies_
        std::uint64_t syncStep = 0;    // the SyncIn run that last placed it
        // The transform's world position as last read or written by the physics, to notice
        // moves.
        Vec3 synced{0.0f};
        // The body's position when last written to (or taken from) the transform.
        Physics::PlaneVec written{0.0f, 0.0f};
    };
    // A registered collider; `active` follows its OnEnable and OnDisable, so that switched-off
    // colliders (sensors of units out of a fight) cost the step nothing.
    struct ColliderSlot {
        Collider* collider = nullptr;
        bool active = false;
    };

    // The registered body's slot, or null.
    BodySlot* SlotOf(const Rigidbody& body);
    // The slot of the body the collider moves with, or null (static, or its body left).
    BodySlot* AttachedSlot(const Collider& collider);
    void SetActive(Collider& collider, bool active);

    void SyncSettings();
    void SyncIn();
    // Places a registered body where its transform moved, once per step: colliders ask for
    // their body right before they use it, so each body's data is still in the cache when its
    // colliders (on its object and just below) are brought in line.
    void SyncBody(BodySlot& body);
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
    // Registered components are raw pointers: each leaves its list in OnDisable or OnDestroy,
    // and in its destructor when it dies without them.
    std::vector<BodySlot> bodySlots_;
    std::vector<std::uint32_t> freeBodySlots_;
    // Slots of the registered bodies in the order the write-back visits them, as registration
    // and removal (the last one takes the hole) leave it: a body nested under another one is
    // placed from its parent's pose at that moment, so the order shows in the results.
    std::vector<std::uint32_t> bodies_;
    std::vector<ColliderSlot> colliders_;
    std::vector<Ref<Collider>> byShape_;  // by shape index
    // Reused every step.
    std::vector<Physics::TriggerEvent> triggerEvents_;
    std::vector<Physics::ContactEvent> contactEvents_;
    std::vector<Ref<Component>> receivers_;
    TimeSource stepClock_ = nullptr;
    StepTimes stepTimes_;
};

}  // namespace Eng
