// The planar physics world: bookkeeping, collision detection, pair tracking and the solver.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace Eng::Physics {

using Detail::Bounds;
using Detail::Manifold;
using Detail::Proxy;
using Detail::ShapeGeom;

namespace {

constexpr float kMinMass = 1e-6f;

uint32_t NextGeneration(uint32_t generation) {
    ++generation;
    return generation == 0 ? 1 : generation;
}

// Grows a buffer ahead of need: a count that wanders a little above its old maximum then
// finds the room already there, so a steady workload never allocates.
template <class V>
void Headroom(V& v, size_t n) {
    if (v.capacity() < n + n / 4) v.reserve(n + n / 2);
}

[[noreturn]] void Stale(const char* what) {
    throw std::invalid_argument(std::string("physics: stale or null ") + what + " handle");
}

const char* ForceName(ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: return "force";
        case ForceMode::Acceleration: return "acceleration";
        case ForceMode::Impulse: return "impulse";
        case ForceMode::VelocityChange: return "velocity change";
    }
    return "force";
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= kMaxLayers) {
        throw std::invalid_argument("physics: layer " + std::to_string(layer) +
                                    " is outside 0.." + std::to_string(kMaxLayers - 1));
    }
}

}  // namespace

bool CheckFinite(const char* what, PlaneVec value) {
    if (std::isfinite(value.x) && std::isfinite(value.y)) return true;
    char text[160];
    std::snprintf(text, sizeof text, "physics: refused a non-finite %s (%g, %g)", what,
                  static_cast<double>(value.x), static_cast<double>(value.y));
    Log::Error(text);
    return false;
}

World::World(const WorldSettings& settings) : settings_(settings) { layerMasks_.fill(~0u); }

// --- Handles ------------------------------------------------------------------------------

World::BodyData& World::Body(BodyId id) {
    if (id.IsNull() || id.index >= bodies_.size()) Stale("body");
    BodyData& b = bodies_[id.index];
    if (!b.alive || b.generation != id.generation) Stale("body");
    return b;
}

const World::BodyData& World::Body(BodyId id) const {
    return const_cast<World*>(this)->Body(id);
}

World::ShapeData& World::Shape(ShapeId id) {
    if (id.IsNull() || id.index >= shapes_.size()) Stale("shape");
    ShapeData& s = shapes_[id.index];
    if (!s.alive || s.generation != id.generation) Stale("shape");
    return s;
}

const World::ShapeData& World::Shape(ShapeId id) const {
    return const_cast<World*>(this)->Shape(id);
}

bool World::IsValid(BodyId id) const {
    return !id.IsNull() && id.index < bodies_.size() && bodies_[id.index].alive &&
           bodies_[id.index].generation == id.generation;
}

bool World::IsValid(ShapeId id) const {
    return !id.IsNull() && id.index < shapes_.size() && shapes_[id.index].alive &&
           shapes_[id.index].generation == id.generation;
}

// --- Bodies -------------------------------------------------------------------------------

BodyId World::CreateBody(const BodyDef& def) {
    uint32_t index;
    if (freeBody_ != kNone) {
        index = freeBody_;
        freeBody_ = bodies_[index].nextFree;
    } else {
        index = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
        sims_.emplace_back();
    }
    BodyData& b = bodies_[index];
    uint32_t generation = b.generation;
    b = BodyData{};
    b.generation = generation;
    b.alive = true;
    b.type = def.type;
    b.mass = std::max(def.mass, kMinMass);
    b.drag = std::max(def.linearDrag, 0.0f);
    b.userData = def.userData;
    BodySim& s = sims_[index];
    s = BodySim{};
    s.position = def.position;
    s.start = def.position;
    const PlaneVec velocity =
        CheckFinite("velocity", def.velocity) ? def.velocity : PlaneVec{0.0f, 0.0f};
    if (def.type == BodyType::Kinematic) b.baseVelocity = velocity;
    if (def.type != BodyType::Static) s.velocity = velocity;
    RefreshInvMass(index);
    ++bodyCount_;
    return BodyId{index, generation};
}

void World::DestroyBody(BodyId id) {
    if (!IsValid(id)) return;
    BodyData& b = bodies_[id.index];
    while (b.firstShape != kNone) {
        uint32_t shape = b.firstShape;
        DestroyShape(ShapeId{shape, shapes_[shape].generation});
    }
    b.alive = false;
    b.generation = NextGeneration(b.generation);
    b.nextFree = freeBody_;
    freeBody_ = id.index;
    --bodyCount_;
}

void World::RefreshInvMass(uint32_t body) {
    const BodyData& b = bodies_[body];
    sims_[body].invMass = b.type == BodyType::Dynamic ? 1.0f / b.mass : 0.0f;
    sims_[body].type = b.type;
}

BodyType World::GetType(BodyId id) const { return Body(id).type; }

void World::SetType(BodyId id, BodyType type) {
    BodyData& b = Body(id);
    if (b.type == type) return;
    b.type = type;
    BodySim& s = sims_[id.index];
    if (type != BodyType::Dynamic) {
        s.velocity = PlaneVec{0.0f, 0.0f};
        b.baseVelocity = PlaneVec{0.0f, 0.0f};
        b.force = b.acceleration = b.impulse = b.velocityChange = PlaneVec{0.0f, 0.0f};
    }
    b.hasTarget = false;
    RefreshInvMass(id.index);
}

PlaneVec World::GetPosition(BodyId id) const {
    Body(id);
    return sims_[id.index].position;
}

void World::SetPosition(BodyId id, PlaneVec position) {
    BodyData& b = Body(id);
    sims_[id.index].position = position;
    b.hasTarget = false;
}

PlaneVec World::GetVelocity(BodyId id) const {
    Body(id);
    return sims_[id.index].velocity;
}

void World::SetVelocity(BodyId id, PlaneVec velocity) {
    BodyData& b = Body(id);
    if (!CheckFinite("velocity", velocity) || b.type == BodyType::Static) return;
    if (b.type == BodyType::Kinematic) b.baseVelocity = velocity;
    sims_[id.index].velocity = velocity;
}

float World::GetMass(BodyId id) const { return Body(id).mass; }

void World::SetMass(BodyId id, float mass) {
    Body(id).mass = std::max(mass, kMinMass);
    RefreshInvMass(id.index);
}

float World::GetLinearDrag(BodyId id) const { return Body(id).drag; }

void World::SetLinearDrag(BodyId id, float drag) {
    BodyData& b = Body(id);
    b.drag = std::max(drag, 0.0f);
    b.cachedDt = -1.0f;
}

uint64_t World::GetUserData(BodyId id) const { return Body(id).userData; }
void World::SetUserData(BodyId id, uint64_t data) { Body(id).userData = data; }

void World::AddForce(BodyId id, PlaneVec value, ForceMode mode) {
    BodyData& b = Body(id);
    if (!CheckFinite(ForceName(mode), value) || b.type != BodyType::Dynamic) return;
    switch (mode) {
        case ForceMode::Force: b.force += value; break;
        case ForceMode::Acceleration: b.acceleration += value; break;
        case ForceMode::Impulse: b.impulse += value; break;
        case ForceMode::VelocityChange: b.velocityChange += value; break;
    }
}

void World::MoveKinematic(BodyId id, PlaneVec target) {
    BodyData& b = Body(id);
    if (b.type != BodyType::Kinematic) return;
    b.target = target;
    b.hasTarget = true;
}

// --- Shapes -------------------------------------------------------------------------------

ShapeId World::CreateShape(BodyId body, const ShapeDef& def) {
    Body(body);
    uint32_t index;
    if (freeShape_ != kNone) {
        index = freeShape_;
        freeShape_ = shapes_[index].nextFree;
    } else {
        index = static_cast<uint32_t>(shapes_.size());
        shapes_.emplace_back();
    }
    ShapeData& s = shapes_[index];
    uint32_t generation = s.generation;
    s = ShapeData{};
    s.generation = generation;
    s.alive = true;
    s.kind = def.kind;
    s.isTrigger = def.isTrigger;
    s.enabled = def.enabled;
    s.contactEvents = def.contactEvents;
    s.layer = def.layer < kMaxLayers ? def.layer : 0;
    s.offset = def.offset;
    s.radius = std::max(def.radius, 0.0f);
    s.half = glm::abs(def.halfExtents);
    s.c = std::cos(def.angle);
    s.s = std::sin(def.angle);
    s.userData = def.userData;
    LinkShape(index, body.index);
    ++shapeCount_;
    return ShapeId{index, generation};
}

void World::DestroyShape(ShapeId id) {
    if (!IsValid(id)) return;
    UnlinkShape(id.index);
    ShapeData& s = shapes_[id.index];
    s.alive = false;
    s.generation = NextGeneration(s.generation);
    s.nextFree = freeShape_;
    freeShape_ = id.index;
    --shapeCount_;
}

void World::LinkShape(uint32_t shape, uint32_t body) {
    ShapeData& s = shapes_[shape];
    BodyData& b = bodies_[body];
    s.body = body;
    s.prevInBody = kNone;
    s.nextInBody = b.firstShape;
    if (b.firstShape != kNone) shapes_[b.firstShape].prevInBody = shape;
    b.firstShape = shape;
}

void World::UnlinkShape(uint32_t shape) {
    ShapeData& s = shapes_[shape];
    if (s.prevInBody != kNone) {
        shapes_[s.prevInBody].nextInBody = s.nextInBody;
    } else {
        bodies_[s.body].firstShape = s.nextInBody;
    }
    if (s.nextInBody != kNone) shapes_[s.nextInBody].prevInBody = s.prevInBody;
    s.prevInBody = s.nextInBody = kNone;
}

BodyId World::GetBody(ShapeId id) const {
    uint32_t body = Shape(id).body;
    return BodyId{body, bodies_[body].generation};
}

void World::SetBody(ShapeId id, BodyId body) {
    ShapeData& s = Shape(id);
    Body(body);
    if (s.body == body.index) return;
    UnlinkShape(id.index);
    LinkShape(id.index, body.index);
}

ShapeKind World::GetKind(ShapeId id) const { return Shape(id).kind; }

void World::SetCircle(ShapeId id, PlaneVec offset, float radius) {
    ShapeData& s = Shape(id);
    s.kind = ShapeKind::Circle;
    s.offset = offset;
    s.radius = std::max(radius, 0.0f);
}

void World::SetBox(ShapeId id, PlaneVec offset, PlaneVec halfExtents, float angle) {
    ShapeData& s = Shape(id);
    s.kind = ShapeKind::Box;
    s.offset = offset;
    s.half = glm::abs(halfExtents);
    s.c = std::cos(angle);
    s.s = std::sin(angle);
}

PlaneVec World::GetOffset(ShapeId id) const { return Shape(id).offset; }
float World::GetRadius(ShapeId id) const { return Shape(id).radius; }
PlaneVec World::GetHalfExtents(ShapeId id) const { return Shape(id).half; }
bool World::IsEnabled(ShapeId id) const { return Shape(id).enabled; }
void World::SetEnabled(ShapeId id, bool enabled) { Shape(id).enabled = enabled; }
bool World::GetContactEvents(ShapeId id) const { return Shape(id).contactEvents; }
void World::SetContactEvents(ShapeId id, bool report) { Shape(id).contactEvents = report; }
bool World::IsTrigger(ShapeId id) const { return Shape(id).isTrigger; }
void World::SetTrigger(ShapeId id, bool trigger) { Shape(id).isTrigger = trigger; }
uint8_t World::GetLayer(ShapeId id) const { return Shape(id).layer; }

void World::SetLayer(ShapeId id, uint8_t layer) {
    CheckLayer(layer);
    Shape(id).layer = layer;
}

uint64_t World::GetUserData(ShapeId id) const { return Shape(id).userData; }
void World::SetUserData(ShapeId id, uint64_t data) { Shape(id).userData = data; }

// --- Layers -------------------------------------------------------------------------------

void World::SetLayerCollision(int layerA, int layerB, bool collide) {
    CheckLayer(layerA);
    CheckLayer(layerB);
    if (collide) {
        layerMasks_[layerA] |= 1u << layerB;
        layerMasks_[layerB] |= 1u << layerA;
    } else {
        layerMasks_[layerA] &= ~(1u << layerB);
        layerMasks_[layerB] &= ~(1u << layerA);
    }
}

bool World::GetLayerCollision(int layerA, int layerB) const {
    CheckLayer(layerA);
    CheckLayer(layerB);
    return (layerMasks_[layerA] >> layerB) & 1u;
}

// --- Step ---------------------------------------------------------------------------------

ShapeGeom World::Geometry(uint32_t shape) const {
    const ShapeData& s = shapes_[shape];
    ShapeGeom g;
    g.kind = s.kind;
    g.center = sims_[s.body].position + s.offset;
    g.radius = s.radius;
    g.half = s.half;
    g.c = s.c;
    g.s = s.s;
    return g;
}

void World::Step(float dt) {
    if (!(dt > 0.0f)) {
        triggerEvents_.clear();
        contactEvents_.clear();
        return;
    }
    Collide();
    PackSolverBodies();
    ScheduleContacts();
    IntegrateVelocities(dt);
    SolveVelocities(dt);
    SolvePositions();
    Finish();
}

void World::Collide() {
    broadPhase_.Begin(settings_.cellSize);
    for (uint32_t i = 0; i < shapes_.size(); ++i) {
        ShapeData& s = shapes_[i];
        if (!s.alive) continue;
        if (!s.enabled) {
            // Re-enabled later, it starts from where it is then, not from where it was.
            s.hasPrevious = false;
            continue;
        }
        auto [p, place] = broadPhase_.Add();
        place.geom = Geometry(i);
        Bounds box = Detail::ShapeBounds(place.geom);
        if (s.hasPrevious) {
            place.moved = place.geom.center - s.previousCenter;
            box.min = glm::min(box.min, box.min - place.moved);
            box.max = glm::max(box.max, box.max - place.moved);
        } else {
            place.moved = PlaneVec{0.0f, 0.0f};
        }
        s.previousCenter = place.geom.center;
        s.hasPrevious = true;
        const BodyType type = sims_[s.body].type;
        p.box = box;
        p.shape = i;
        p.generation = s.generation;
        p.body = s.body;
        p.category = 1u << s.layer;
        p.mask = layerMasks_[s.layer];
        p.flags = (s.isTrigger ? Detail::kProxyTrigger : 0) |
                  (type != BodyType::Static ? Detail::kProxyMoving : 0) |
                  (type == BodyType::Dynamic ? Detail::kProxyDynamic : 0) |
                  (s.contactEvents ? Detail::kProxyReport : 0);
    }
    broadPhase_.Build();

    BeginPairs();
    broadPhase_.FindPairs([this](const Proxy& a, const Detail::Placement& pa, const Proxy& b,
                                 const Detail::Placement& pb) { NarrowPhase(a, pa, b, pb); });
    EndUnmatched();
}

void World::BeginPairs() {
    pairs_.clear();
    contacts_.clear();
    triggerEvents_.clear();
    triggerStays_.clear();
    triggerExits_.clear();
    pendingContacts_.clear();
    contactEvents_.clear();
    contactExits_.clear();
    // Shapes made since the last step have no runs, and may meet some already.
    if (runs_.size() < shapes_.size()) runs_.resize(shapes_.size());
}

uint32_t World::FindPrevious(uint32_t owner, uint32_t shapeA, uint32_t shapeB, uint32_t genA,
                             uint32_t genB) {
    // Mostly the same side finds the pair again: look there first. A side finds its pairs in
    // much the order it found them last step, so each run is searched from just after the
    // last pair met in it: a shape in a pile, with tens of pairs, then finds each in a step or
    // two instead of scanning its whole run every time. A pair is in the list once, so where
    // the search starts never changes what it finds.
    for (uint32_t side : {owner, owner == shapeA ? shapeB : shapeA}) {
        PairRun& run = runs_[side];
        const PairRecord* records = previousPairs_.data() + run.start;
        const uint32_t count = run.count;
        uint32_t at = run.cursor;
        for (uint32_t step = 0; step < count; ++step, ++at) {
            if (at == count) at = 0;
            const PairRecord& old = records[at];
            if (old.shapeA != shapeA || old.shapeB != shapeB) continue;
            run.cursor = at + 1 == count ? 0 : at + 1;
            bool same = old.genA == genA && old.genB == genB && !(old.flags & kPairEnded);
            return same ? run.start + at : kNone;
        }
    }
    return kNone;
}

// Decides what the pair is this step (touching, crossed, a contact to solve, or nothing),
// continues last step's record of it and notes its events.
void World::NarrowPhase(const Proxy& pa, const Detail::Placement& placeA, const Proxy& pb,
                        const Detail::Placement& placeB) {
    const bool swap = pa.shape > pb.shape;
    const Proxy& a = swap ? pb : pa;
    const Proxy& b = swap ? pa : pb;
    const Detail::Placement& ga = swap ? placeB : placeA;
    const Detail::Placement& gb = swap ? placeA : placeB;
    Manifold m = Detail::Collide(ga.geom, gb.geom, a.body, b.body);

    const bool trigger = ((a.flags | b.flags) & Detail::kProxyTrigger) != 0;
    uint8_t flags = trigger ? kPairTrigger : 0;
    bool crossed = false;
    if (trigger) {
        if (m.separation <= 0.0f) {
            flags |= kPairTouching;
        } else {
            // Apart now; did either move through the other since the last step?
            PlaneVec rel1 = gb.geom.center - ga.geom.center;
            PlaneVec rel0 = rel1 - (gb.moved - ga.moved);
            if (rel0 == rel1 || !Detail::SweptOverlap(ga.geom, gb.geom, rel0, rel1)) return;
            crossed = true;
            flags |= kPairEnded;
        }
    } else {
        if (m.separation >= settings_.speculativeDistance) return;
        if (m.separation <= 0.0f) flags |= kPairTouching;
        if ((a.flags | b.flags) & Detail::kProxyReport) flags |= kPairReport;
    }

    bool wasTouching = false;
    bool wasReported = false;
    float carried = 0.0f;
    uint32_t prev = FindPrevious(pa.shape, a.shape, b.shape, a.generation, b.generation);
    if (prev != kNone) {
        PairRecord& old = previousPairs_[prev];
        // A pair that changed kind (a shape became a trigger) ends as what it was.
        if ((old.flags & kPairTrigger) == (flags & kPairTrigger)) {
            old.flags |= kPairMatched;
            wasTouching = (old.flags & kPairTouching) != 0;
            wasReported = (old.flags & kPairReport) != 0;
            carried = old.impulse;
        }
    }

    const uint32_t index = static_cast<uint32_t>(pairs_.size());
    PairRecord& rec = pairs_.emplace_back();
    rec.shapeA = a.shape;
    rec.shapeB = b.shape;
    rec.owner = pa.shape;
    rec.genA = a.generation;
    rec.genB = b.generation;
    rec.flags = flags;
    ShapeId idA{a.shape, a.generation};
    ShapeId idB{b.shape, b.generation};

    if (trigger) {
        if (!crossed) {
            if (wasTouching) {
                triggerStays_.push_back(TriggerEvent{EventPhase::Stay, idA, idB});
            } else {
                triggerEvents_.push_back(TriggerEvent{EventPhase::Enter, idA, idB});
            }
        } else {
            // Crossed during the move and out again: it entered (unless it was already in)
            // and it left.
            if (!wasTouching) triggerEvents_.push_back(TriggerEvent{EventPhase::Enter, idA, idB});
            triggerExits_.push_back(TriggerEvent{EventPhase::Exit, idA, idB});
        }
        return;
    }

    SolverContact c;
    c.slotA = a.body;
    c.slotB = b.body;
    c.normal = m.normal;
    c.separation = m.separation;
    c.impulse = carried;
    rec.contact = static_cast<uint32_t>(contacts_.size());
    contacts_.push_back(c);
    if (flags & kPairTouching) {
        if (flags & kPairReport) {
            pendingContacts_.push_back(PendingContactEvent{
                wasTouching && wasReported ? EventPhase::Stay : EventPhase::Enter, index,
                m.point, sims_[b.body].velocity - sims_[a.body].velocity});
        }
    } else if (wasTouching && wasReported) {
        ContactEvent e;
        e.phase = EventPhase::Exit;
        e.shapeA = idA;
        e.shapeB = idB;
        contactExits_.push_back(e);
    }
}

// Pairs of the last step not met again have ended.
void World::EndUnmatched() {
    for (const PairRecord& old : previousPairs_) {
        if ((old.flags & kPairMatched) || !(old.flags & kPairTouching)) continue;
        ShapeId a{old.shapeA, old.genA};
        ShapeId b{old.shapeB, old.genB};
        if (old.flags & kPairTrigger) {
            triggerExits_.push_back(TriggerEvent{EventPhase::Exit, a, b});
        } else if (old.flags & kPairReport) {
            ContactEvent e;
            e.phase = EventPhase::Exit;
            e.shapeA = a;
            e.shapeB = b;
            contactExits_.push_back(e);
        }
    }
}

void World::PackSolverBodies() {
    for (const SolverBody& b : solverBodies_) slotOf_[b.body] = kNone;
    solverBodies_.clear();
    if (slotOf_.size() < sims_.size()) slotOf_.resize(sims_.size(), kNone);
    auto slot = [this](uint32_t body) {
        uint32_t& s = slotOf_[body];
        if (s == kNone) {
            s = static_cast<uint32_t>(solverBodies_.size());
            solverBodies_.push_back(SolverBody{PlaneVec{0.0f, 0.0f}, 0.0f, body});
        }
        return s;
    };
    for (SolverContact& c : contacts_) {
        c.slotA = slot(c.slotA);
        c.slotB = slot(c.slotB);
    }
}

// Gauss-Seidel runs the contacts one after the other, and in the order they are found a contact
// mostly shares a body with the one before it: each waits for the last one's result, and the
// solver is bound by that chain of arithmetic rather than by memory. Two contacts without a
// common body commute exactly, so any order that keeps, for every body, the order of the
// contacts that touch it computes the very same numbers to the last bit. Within each block of
// kScheduleBlock contacts (blocks run in turn), a contact goes into the wave after the last wave
// of the block that touched either of its bodies, and the block runs wave by wave: a wave's
// contacts share no body, so the processor overlaps them. Small blocks keep the solver's walk
// through memory close to the order of detection and the reordering within the first cache
// levels. Every pass of the solver (the warm start, the velocity and the position iterations)
// runs in this order.
void World::ScheduleContacts() {
    constexpr uint32_t kScheduleBlock = 256;
    const uint32_t count = static_cast<uint32_t>(contacts_.size());
    scheduled_.resize(count);
    schedule_.resize(count);
    waveOf_.resize(count);
    // A body's wave counts only in the block that last touched it (blocks are numbered from 1).
    blockOf_.assign(solverBodies_.size(), 0);
    nextWave_.resize(solverBodies_.size());
    uint32_t* stamp = blockOf_.data();
    uint32_t* wave = nextWave_.data();
    uint32_t waveCount[kScheduleBlock + 1];
    for (uint32_t begin = 0, block = 1; begin < count; begin += kScheduleBlock, ++block) {
        const uint32_t end = std::min(count, begin + kScheduleBlock);
        std::fill(std::begin(waveCount), std::end(waveCount), 0u);
        uint32_t waves = 0;
        for (uint32_t k = begin; k < end; ++k) {
            const SolverContact& c = contacts_[k];
            const uint32_t wa = stamp[c.slotA] == block ? wave[c.slotA] : 0;
            const uint32_t wb = stamp[c.slotB] == block ? wave[c.slotB] : 0;
            const uint32_t w = std::max(wa, wb);
            stamp[c.slotA] = stamp[c.slotB] = block;
            wave[c.slotA] = wave[c.slotB] = w + 1;
            waveOf_[k] = w;
            ++waveCount[w + 1];
            waves = std::max(waves, w + 1);
        }
        uint32_t at = begin;
        for (uint32_t w = 0; w <= waves; ++w) {
            const uint32_t n = waveCount[w];
            waveCount[w] = at;
            at += n;
        }
        // waveCount[w + 1] is now where wave w begins.
        for (uint32_t k = begin; k < end; ++k) {
            const uint32_t to = waveCount[waveOf_[k] + 1]++;
            scheduled_[to] = contacts_[k];
            schedule_[to] = k;
        }
    }
}

inline void World::IntegratePosition(uint32_t body, BodySim& s, float dt) {
    if (s.type == BodyType::Static) return;
    if (s.type == BodyType::Kinematic) {
        BodyData& b = bodies_[body];
        if (b.hasTarget) {
            s.position = b.target;
            b.hasTarget = false;
            return;
        }
    }
    s.position += s.velocity * dt + s.drift;
}

// One pass over the bodies: velocities, and the positions of the bodies no contact holds (the
// solver cannot change their velocities any more).
void World::IntegrateVelocities(float dt) {
    SolverBody* solver = solverBodies_.data();
    for (uint32_t i = 0; i < bodies_.size(); ++i) {
        BodyData& b = bodies_[i];
        if (!b.alive) continue;
        BodySim& s = sims_[i];
        s.start = s.position;
        // The solver owns the motion of bodies in contact, so they integrate plainly; free
        // bodies follow the exact solution of their force and drag over the step.
        const uint32_t slot = slotOf_[i];
        const bool inContact = slot != kNone;
        s.drift = PlaneVec{0.0f, 0.0f};
        switch (b.type) {
            case BodyType::Static: s.velocity = PlaneVec{0.0f, 0.0f}; break;
            case BodyType::Kinematic:
                s.velocity = b.hasTarget ? (b.target - s.position) / dt : b.baseVelocity;
                break;
            case BodyType::Dynamic: {
                PlaneVec v0 = s.velocity + b.impulse * s.invMass + b.velocityChange;
                PlaneVec a = b.force * s.invMass + b.acceleration;
                PlaneVec v1;
                PlaneVec dx;
                if (b.drag > 0.0f) {
                    if (b.cachedDt != dt) {
                        b.cachedDecay = std::exp(-b.drag * dt);
                        b.cachedDt = dt;
                    }
                    float e = b.cachedDecay;
                    PlaneVec terminal = a / b.drag;
                    v1 = terminal + (v0 - terminal) * e;
                    dx = terminal * dt + (v0 - terminal) * ((1.0f - e) / b.drag);
                } else {
                    v1 = v0 + a * dt;
                    dx = v0 * dt + a * (0.5f * dt * dt);
                }
                s.velocity = v1;
                if (!inContact) s.drift = dx - v1 * dt;
                break;
            }
        }
        b.force = b.acceleration = b.impulse = b.velocityChange = PlaneVec{0.0f, 0.0f};
        if (inContact) {
            solver[slot].value = s.velocity;
            solver[slot].invMass = s.invMass;
        } else {
            IntegratePosition(i, s, dt);
        }
    }
}

void World::SolveVelocities(float dt) {
    // Only the bodies in contact take part, packed by IntegrateVelocities.
    SolverBody* bodies = solverBodies_.data();
    SolverContact* contacts = scheduled_.data();
    const size_t count = scheduled_.size();
    const float invDt = 1.0f / dt;
    // The masses are known here, with the bodies packed: the contacts' own pass takes them.
    for (size_t k = 0; k < count; ++k) {
        SolverContact& c = contacts[k];
        SolverBody& a = bodies[c.slotA];
        SolverBody& b = bodies[c.slotB];
        c.effectiveMass = 1.0f / (a.invMass + b.invMass);
        if (c.impulse == 0.0f) continue;
        PlaneVec p = c.normal * c.impulse;
        a.value -= p * a.invMass;
        b.value += p * b.invMass;
    }
    for (int it = 0; it < settings_.velocityIterations; ++it) {
        for (size_t k = 0; k < count; ++k) {
            SolverContact& c = contacts[k];
            // Everything read before anything is written: the compiler cannot know that the
            // bodies' stores leave the contact alone, and would read it again.
            const PlaneVec normal = c.normal;
            const float separation = c.separation;
            const float effectiveMass = c.effectiveMass;
            const float impulse = c.impulse;
            SolverBody& a = bodies[c.slotA];
            SolverBody& b = bodies[c.slotB];
            const PlaneVec va = a.value;
            const PlaneVec vb = b.value;
            float vn = Detail::Dot(vb - va, normal);
            // Apart by sep, the pair may still close by sep this step; overlapping, it must
            // not close further (no bounce). The position pass removes the overlap.
            float lambda = -effectiveMass * (vn + std::max(separation, 0.0f) * invDt);
            float total = std::max(impulse + lambda, 0.0f);
            lambda = total - impulse;
            c.impulse = total;
            PlaneVec p = normal * lambda;
            a.value = va - p * a.invMass;
            b.value = vb + p * b.invMass;
        }
    }
    // The solved velocities back, the positions of these bodies taken on from them, and the
    // moves since collision detection packed for the position pass.
    for (SolverBody& sb : solverBodies_) {
        BodySim& s = sims_[sb.body];
        s.velocity = sb.value;
        IntegratePosition(sb.body, s, dt);
        sb.value = s.position - s.start;
    }
}

void World::SolvePositions() {
    const float slop = settings_.linearSlop;
    const float beta = settings_.baumgarte;
    const float maxCorrection = settings_.maxCorrection;
    SolverBody* bodies = solverBodies_.data();
    const SolverContact* contacts = scheduled_.data();
    const size_t count = scheduled_.size();
    for (int it = 0; it < settings_.positionIterations; ++it) {
        for (size_t k = 0; k < count; ++k) {
            const SolverContact& c = contacts[k];
            const PlaneVec normal = c.normal;
            const float separation = c.separation;
            const float effectiveMass = c.effectiveMass;
            SolverBody& a = bodies[c.slotA];
            SolverBody& b = bodies[c.slotB];
            const PlaneVec da = a.value;
            const PlaneVec db = b.value;
            float sep = separation + Detail::Dot(db - da, normal);
            float correction = std::clamp(beta * (sep + slop), -maxCorrection, 0.0f);
            if (correction == 0.0f) continue;
            PlaneVec p = normal * (-effectiveMass * correction);
            a.value = da - p * a.invMass;
            b.value = db + p * b.invMass;
        }
    }
    // Only bodies that were corrected take the result; the others keep their exact positions.
    for (const SolverBody& sb : solverBodies_) {
        BodySim& s = sims_[sb.body];
        if (sb.invMass > 0.0f && sb.value != s.position - s.start) s.position = s.start + sb.value;
    }
    // The pairs and the contact events know their contacts in the order they were found, and
    // of what the solver changed read only the impulse.
    for (size_t k = 0; k < count; ++k) contacts_[schedule_[k]].impulse = contacts[k].impulse;
}

void World::Finish() {
    for (PairRecord& p : pairs_) {
        if (p.contact != kNone) p.impulse = contacts_[p.contact].impulse;
    }
    auto fill = [this](const PendingContactEvent& pending) {
        const PairRecord& p = pairs_[pending.pair];
        const SolverContact& c = contacts_[p.contact];
        ContactEvent e;
        e.phase = pending.phase;
        e.shapeA = ShapeId{p.shapeA, p.genA};
        e.shapeB = ShapeId{p.shapeB, p.genB};
        e.normal = c.normal;
        e.point = pending.point;
        e.separation = c.separation;
        e.normalImpulse = c.impulse;
        e.relativeVelocity = pending.relativeVelocity;
        contactEvents_.push_back(e);
    };
    for (const PendingContactEvent& e : pendingContacts_) {
        if (e.phase == EventPhase::Enter) fill(e);
    }
    for (const PendingContactEvent& e : pendingContacts_) {
        if (e.phase == EventPhase::Stay) fill(e);
    }
    contactEvents_.insert(contactEvents_.end(), contactExits_.begin(), contactExits_.end());
    triggerEvents_.insert(triggerEvents_.end(), triggerStays_.begin(), triggerStays_.end());
    triggerEvents_.insert(triggerEvents_.end(), triggerExits_.begin(), triggerExits_.end());

    // The next step continues from these records; triggers crossed in passing are marked
    // ended (their exit is reported) and only kept so that every owner's run stays whole.
    const size_t pairCount = pairs_.size();
    previousPairs_.swap(pairs_);
    Headroom(pairs_, pairCount);
    Headroom(previousPairs_, pairCount);
    Headroom(contacts_, contacts_.size());
    Headroom(scheduled_, scheduled_.size());
    Headroom(schedule_, schedule_.size());
    Headroom(waveOf_, waveOf_.size());
    Headroom(solverBodies_, solverBodies_.size());
    Headroom(pendingContacts_, pendingContacts_.size());
    Headroom(contactEvents_, contactEvents_.size());
    Headroom(contactExits_, contactExits_.size());
    Headroom(triggerEvents_, triggerEvents_.size());
    Headroom(triggerStays_, triggerStays_.size());
    Headroom(triggerExits_, triggerExits_.size());
    broadPhase_.KeepHeadroom();
    for (uint32_t owner : runOwners_) runs_[owner] = PairRun{};
    runOwners_.clear();
    for (uint32_t i = 0; i < previousPairs_.size(); ++i) {
        PairRun& run = runs_[previousPairs_[i].owner];
        if (run.count == 0) {
            run.start = i;
            runOwners_.push_back(previousPairs_[i].owner);
        }
        ++run.count;
    }
    Headroom(runOwners_, runOwners_.size());
}

}  // namespace Eng::Physics
