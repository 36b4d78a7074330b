// The engine's physics: transforms in, one world step, positions out, events to components.
#include "engine/physics/PhysicsSystem.h"

#include <array>
#include <exception>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Eng {

namespace {

// One system per engine; normally a single engine runs, nested ones (tests) are rare.
std::vector<std::unique_ptr<PhysicsSystem>>& Systems() {
    static std::vector<std::unique_ptr<PhysicsSystem>> systems;
    return systems;
}

std::uint64_t gNextId = 1;

Vec3 ToVec3(Physics::PlaneVec v) { return {v.x, 0.0f, v.y}; }

// The sync loops chase pointers from a slot to a component, its object and its transform, and
// each is a cache miss of its own: asking for the lines of items a few places ahead lets
// these misses overlap instead of waiting one after the other. Each stage runs kAhead items
// before the one that reads what it brought.
constexpr std::size_t kAhead = 4;
// Only so many children of each object are asked for ahead (a unit has two).
constexpr std::size_t kChildrenAhead = 4;

template <class T>
void Prefetch(const T& object) {
    const char* bytes = reinterpret_cast<const char*>(&object);
    for (std::size_t line = 0; line < sizeof(T); line += 64) __builtin_prefetch(bytes + line);
}

template <class Call>
void Invoke(Component& c, Call&& call) {
    try {
        call(c);
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

// Calls `call` on every active and enabled component of `target`, in component order, while
// `target` and `other` live. A handler may destroy things: everything is checked again before
// each call.
template <class Call>
void DeliverTo(GameObject& target, const Ref<Collider>& other, Call&& call) {
    Ref<GameObject> alive(target);
    for (std::size_t i = 0;; ++i) {
        if (!alive.IsAlive() || !other.IsAlive()) return;
        const auto& components = target.components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (c == nullptr || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
        Invoke(*c, call);
    }
}

// The objects of one side: the collider's, then its rigid body's when that is another.
template <class Call>
void DeliverToSide(Collider& self, const Ref<Collider>& other, Call&& call) {
    Ref<Collider> selfRef(self);
    Rigidbody* body = self.attachedRigidbody();
    Ref<GameObject> bodyObject = body && &body->gameObject() != &self.gameObject()
                                     ? Ref<GameObject>(body->gameObject())
                                     : Ref<GameObject>();
    DeliverTo(self.gameObject(), other, call);
    if (GameObject* go = bodyObject.Get(); go && selfRef.IsAlive()) DeliverTo(*go, other, call);
}

}  // namespace

PhysicsSystem* PhysicsSystem::Find() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return nullptr;
    for (const auto& system : Systems()) {
        if (system->engine_ == engine) return system.get();
    }
    return nullptr;
}

PhysicsSystem* PhysicsSystem::WithId(std::uint64_t id) {
    for (const auto& system : Systems()) {
        if (system->id_ == id) return system.get();
    }
    return nullptr;
}

PhysicsSystem& PhysicsSystem::ForCurrentEngine() {
    if (PhysicsSystem* system = Find()) return *system;
    Engine& engine = Engine::Current();
    Systems().push_back(std::make_unique<PhysicsSystem>(engine, Key{}));
    PhysicsSystem& system = *Systems().back();
    Engine* owner = &engine;
    engine.AddShutdownAction([owner] {
        auto& systems = Systems();
        for (auto it = systems.begin(); it != systems.end(); ++it) {
            if ((*it)->engine_ == owner) {
                systems.erase(it);
                return;
            }
        }
    });
    return system;
}

PhysicsSystem::PhysicsSystem(Engine& engine, Key)
    : engine_(&engine), id_(gNextId++), world_(PhysicsSettings::solver()) {
    // The system lives until the engine's shutdown actions, which run before hooks could.
    hook_ = engine.AddHook(EnginePhase::FixedUpdate, kHookOrder, [this] {
        Step(static_cast<float>(Time::fixedDeltaTime()));
    });
}

PhysicsSystem::~PhysicsSystem() { engine_->RemoveHook(hook_); }

void PhysicsSystem::Register(Rigidbody& body) {
    if (SlotOf(body)) return;
    const Vec3 at = body.transform().position();
    std::uint32_t index;
    if (!freeBodySlots_.empty()) {
        index = freeBodySlots_.back();
        freeBodySlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(bodySlots_.size());
        bodySlots_.emplace_back();
    }
    BodySlot& slot = bodySlots_[index];
    slot.body = &body;
    slot.object = &body.gameObject();
    slot.id = body.body_;
    slot.order = static_cast<std::uint32_t>(bodies_.size());
    slot.syncStep = 0;
    slot.synced = at;
    slot.written = {at.x, at.z};
    bodies_.push_back(index);
    body.registryIndex_ = static_cast<int>(index);
}

void PhysicsSystem::Unregister(Rigidbody& body) {
    BodySlot* slot = SlotOf(body);
    if (!slot) return;
    const std::uint32_t index = static_cast<std::uint32_t>(body.registryIndex_);
    const std::uint32_t last = bodies_.back();
    bodies_[slot->order] = last;
    bodySlots_[last].order = slot->order;
    bodies_.pop_back();
    const std::uint32_t generation = slot->generation + 1;
    *slot = BodySlot{};
    slot->generation = generation;
    freeBodySlots_.push_back(index);
    body.registryIndex_ = -1;
}

PhysicsSystem::BodySlot* PhysicsSystem::SlotOf(const Rigidbody& body) {
    const int index = body.registryIndex_;
    if (index < 0 || index >= static_cast<int>(bodySlots_.size())) return nullptr;
    BodySlot& slot = bodySlots_[static_cast<std::size_t>(index)];
    return slot.body == &body ? &slot : nullptr;
}

PhysicsSystem::BodySlot* PhysicsSystem::AttachedSlot(const Collider& collider) {
    const int index = collider.bodySlot_;
    if (index < 0) return nullptr;
    BodySlot& slot = bodySlots_[static_cast<std::size_t>(index)];
    return slot.generation == collider.bodyGeneration_ && slot.body ? &slot : nullptr;
}

void PhysicsSystem::Register(Collider& collider) {
    const int index = collider.registryIndex_;
    if (index >= 0 && index < static_cast<int>(colliders_.size()) &&
        colliders_[static_cast<std::size_t>(index)].collider == &collider) {
        return;
    }
    collider.registryIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back({&collider, false});
}

void PhysicsSystem::Unregister(Collider& collider) {
    int index = collider.registryIndex_;
    if (index < 0 || index >= static_cast<int>(colliders_.size())) return;
    if (colliders_[index].collider != &collider) return;
    colliders_[index] = colliders_.back();
    colliders_[index].collider->registryIndex_ = index;
    colliders_.pop_back();
    collider.registryIndex_ = -1;
}

void PhysicsSystem::SetActive(Collider& collider, bool active) {
    const int index = collider.registryIndex_;
    if (index < 0 || index >= static_cast<int>(colliders_.size())) return;
    ColliderSlot& slot = colliders_[static_cast<std::size_t>(index)];
    if (slot.collider == &collider) slot.active = active;
}

void PhysicsSystem::MapShape(Physics::ShapeId shape, Collider& collider) {
    if (shape.index >= byShape_.size()) byShape_.resize(shape.index + 1);
    byShape_[shape.index] = Ref<Collider>(collider);
}

Collider* PhysicsSystem::ColliderOf(Physics::ShapeId shape) const {
    if (!world_.IsValid(shape) || shape.index >= byShape_.size()) return nullptr;
    Collider* c = byShape_[shape.index].Get();
    return c && c->shape_ == shape ? c : nullptr;
}

void PhysicsSystem::SetStepTimer(TimeSource clock) {
    stepClock_ = clock;
    stepTimes_ = StepTimes{};
}

void PhysicsSystem::Step(float dt) {
    if (!stepClock_) {
        SyncSettings();
        SyncIn();
        world_.Step(dt);
        SyncOut();
        DeliverEvents();
        return;
    }
    const double t0 = stepClock_();
    SyncSettings();
    SyncIn();
    const double t1 = stepClock_();
    world_.Step(dt);
    const double t2 = stepClock_();
    SyncOut();
    const double t3 = stepClock_();
    DeliverEvents();
    const double t4 = stepClock_();
    stepTimes_.syncIn += t1 - t0;
    stepTimes_.world += t2 - t1;
    stepTimes_.syncOut += t3 - t2;
    stepTimes_.events += t4 - t3;
    ++stepTimes_.steps;
}

void PhysicsSystem::SyncSettings() {
    if (settingsRevision_ == PhysicsSettings::revision()) return;
    settingsRevision_ = PhysicsSettings::revision();
    world_.SetSettings(PhysicsSettings::solver());
    std::array<uint32_t, Physics::kMaxLayers> masks;
    for (int i = 0; i < Physics::kMaxLayers; ++i) masks[i] = PhysicsSettings::LayerMask(i);
    world_.SetLayerMasks(masks);
}

void PhysicsSystem::SyncBody(BodySlot& body) {
    if (body.syncStep == syncStep_) return;
    body.syncStep = syncStep_;
    ++bodiesSynced_;
    Vec3 p = body.object->transform().position();
    if (p.x != body.synced.x || p.z != body.synced.z) {
        // Moved by its transform or a parent's: a teleport.
        body.written = {p.x, p.z};
        world_.SetPosition(body.id, body.written);
    }
    body.synced = p;
}

void PhysicsSystem::SyncIn() {
    // Bodies are independent of each other and colliders only read their own body, so the
    // order is free: each body goes right before its first collider, the rest after.
    ++syncStep_;
    bodiesSynced_ = 0;
    syncingIn_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{syncingIn_};
    // By index: nothing in a collider's sync registers or unregisters colliders, but the
    // list must not be walked by a reference that a reallocation could leave dangling.
    const std::size_t count = colliders_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 3 * kAhead < count && colliders_[i + 3 * kAhead].active) {
            Prefetch(*static_cast<const Collider*>(colliders_[i + 3 * kAhead].collider));
        }
        if (i + 2 * kAhead < count && colliders_[i + 2 * kAhead].active) {
            const Collider& ahead = *colliders_[i + 2 * kAhead].collider;
            Prefetch(ahead.gameObject());
            if (ahead.bodySlot_ >= 0) __builtin_prefetch(&bodySlots_[static_cast<std::size_t>(ahead.bodySlot_)]);
        }
        if (i + kAhead < count && colliders_[i + kAhead].active) {
            Prefetch(colliders_[i + kAhead].collider->transform());
        }
        if (!colliders_[i].active) continue;
        Collider& c = *colliders_[i].collider;
        if (BodySlot* body = AttachedSlot(c)) SyncBody(*body);
        c.Sync(*this);
    }
    // Each registered body counts once, so when all were reached they need not be visited
    // again.
    if (bodiesSynced_ == bodies_.size()) return;
    for (std::uint32_t index : bodies_) SyncBody(bodySlots_[index]);
}

void PhysicsSystem::SyncOut() {
    // Units of a crowd share a parent: invert its matrix once, not per unit.
    const Transform* lastParent = nullptr;
    Mat4 lastParentWorld(1.0f);
    Mat4 lastInverse(1.0f);
    const std::size_t count = bodies_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Writing a transform marks its children dirty when one was read since (a unit's model,
        // drawn every frame), so their objects and transforms are asked for too.
        if (i + 4 * kAhead < count) Prefetch(*bodySlots_[bodies_[i + 4 * kAhead]].object);
        if (i + 3 * kAhead < count) {
            const GameObject& ahead = *bodySlots_[bodies_[i + 3 * kAhead]].object;
            Prefetch(ahead.transform());
            if (!ahead.children().empty()) __builtin_prefetch(ahead.children().data());
        }
        if (i + 2 * kAhead < count) {
            const auto& children = bodySlots_[bodies_[i + 2 * kAhead]].object->children();
            for (std::size_t c = 0; c < children.size() && c < kChildrenAhead; ++c) Prefetch(*children[c]);
        }
        if (i + kAhead < count) {
            const auto& children = bodySlots_[bodies_[i + kAhead]].object->children();
            for (std::size_t c = 0; c < children.size() && c < kChildrenAhead; ++c) {
                Prefetch(children[c]->transform());
            }
        }
        BodySlot& body = bodySlots_[bodies_[i]];
        Physics::PlaneVec p = world_.GetPosition(body.id);
        if (p == body.written) continue;
        body.written = p;
        Transform& t = body.object->transform();
        Vec3 target{p.x, body.synced.y, p.y};
        if (const Transform* parent = t.parent()) {
            const Mat4& world = parent->localToWorldMatrix();
            if (parent != lastParent || world != lastParentWorld) {
                lastParent = parent;
                lastParentWorld = world;
                lastInverse = glm::inverse(world);
            }
            t.SetLocalPosition(Vec3(lastInverse * Vec4(target, 1.0f)));
        } else {
            t.SetLocalPosition(target);
        }
        // What the transform reports now, so that the next step sees no move of its own.
        body.synced = t.position();
    }
}

void PhysicsSystem::DeliverEvents() {
    auto triggers = world_.triggerEvents();
    triggerEvents_.assign(triggers.begin(), triggers.end());
    auto contacts = world_.contactEvents();
    contactEvents_.assign(contacts.begin(), contacts.end());

    for (const Physics::TriggerEvent& e : triggerEvents_) {
        Collider* a = ColliderOf(e.shapeA);
        Collider* b = ColliderOf(e.shapeB);
        if (!a || !b) continue;
        Ref<Collider> refA(a);
        Ref<Collider> refB(b);
        auto call = [phase = e.phase](Collider& other) {
            return [phase, &other](Component& c) {
                switch (phase) {
                    case Physics::EventPhase::Enter: c.OnTriggerEnter(other); break;
                    case Physics::EventPhase::Stay: c.OnTriggerStay(other); break;
                    case Physics::EventPhase::Exit: c.OnTriggerExit(other); break;
                }
            };
        };
        DeliverToSide(*a, refB, call(*b));
        if (refA.IsAlive() && refB.IsAlive()) DeliverToSide(*b, refA, call(*a));
    }

    for (const Physics::ContactEvent& e : contactEvents_) {
        Collider* a = ColliderOf(e.shapeA);
        Collider* b = ColliderOf(e.shapeB);
        if (!a || !b) continue;
        Ref<Collider> refA(a);
        Ref<Collider> refB(b);
        // Seen from A the other is B: the normal points from B to A, the impulse on A is
        // along it.
        auto record = [&e](Collider& other, float sign) {
            Collision c;
            c.otherCollider = Ref<Collider>(other);
            c.otherRigidbody = Ref<Rigidbody>(other.attachedRigidbody());
            c.relativeVelocityValue = ToVec3(e.relativeVelocity * sign);
            if (e.phase != Physics::EventPhase::Exit) {
                c.contactCountValue = 1;
                c.contact.point = ToVec3(e.point);
                c.contact.normal = ToVec3(e.normal * -sign);
                c.contact.separation = e.separation;
                c.impulseValue = c.contact.normal * e.normalImpulse;
            }
            return c;
        };
        auto call = [phase = e.phase](Collision& collision) {
            return [phase, &collision](Component& c) {
                switch (phase) {
                    case Physics::EventPhase::Enter: c.OnCollisionEnter(collision); break;
                    case Physics::EventPhase::Stay: c.OnCollisionStay(collision); break;
                    case Physics::EventPhase::Exit: c.OnCollisionExit(collision); break;
                }
            };
        };
        Collision forA = record(*b, 1.0f);
        DeliverToSide(*a, refB, call(forA));
        if (!refA.IsAlive() || !refB.IsAlive()) continue;
        Collision forB = record(*a, -1.0f);
        DeliverToSide(*b, refA, call(forB));
    }
}

}  // namespace Eng
