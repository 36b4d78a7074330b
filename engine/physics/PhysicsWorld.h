// The planar physics world: bodies and shapes behind generation-checked handles, the grid
// broad phase, the contact solver and the tracking of touching pairs between steps.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/BroadPhase.h"
#include "engine/physics/detail/Geometry.h"

namespace Eng::Physics {

// True when both parts of a force or velocity are finite. Otherwise logs an error naming
// `what` and the value and returns false, and the caller drops the value: one infinite or NaN
// force spreads through the contacts of a step to every body it touches.
bool CheckFinite(const char* what, PlaneVec value);

// Knows nothing of game objects: the engine's components drive it (PhysicsSystem.h).
//
// A step runs: collision detection at the current positions (with each shape's move since the
// last step swept against triggers, so a thin trigger cannot be crossed unseen), matching with
// last step's pairs, velocity integration (forces, drag), the contact solver warm-started with
// last step's impulses, position integration and position correction. Events of the step are
// readable until the next step; nothing is called back from inside it, so a caller may create,
// change or destroy bodies and shapes freely while handling them.
//
// Calls with a stale or null handle throw std::invalid_argument, except IsValid and the
// Destroy functions (which ignore them). Non-finite forces and velocities are refused (see
// CheckFinite): the body goes on as if it had not been given them. Not thread-safe: one
// thread drives a world.
class World {
public:
    explicit World(const WorldSettings& settings = WorldSettings{});

    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const WorldSettings& settings() const { return settings_; }
    void SetSettings(const WorldSettings& settings) { settings_ = settings; }

    // --- Bodies -------------------------------------------------------------------------
    // A non-finite starting velocity is refused: the body starts at rest.
    BodyId CreateBody(const BodyDef& def);
    // Destroys the body and its shapes; touching pairs end with an Exit event next step.
    void DestroyBody(BodyId id);
    bool IsValid(BodyId id) const;

    BodyType GetType(BodyId id) const;
    // Switching to static or kinematic drops velocity and pending forces.
    void SetType(BodyId id, BodyType type);
    PlaneVec GetPosition(BodyId id) const;
    // Places the body at once (a teleport). The move still counts against triggers: a body
    // teleported across one reports Enter and Exit.
    void SetPosition(BodyId id, PlaneVec position);
    PlaneVec GetVelocity(BodyId id) const;
    // Static bodies ignore it. A kinematic body keeps moving with it. Non-finite: refused.
    void SetVelocity(BodyId id, PlaneVec velocity);
    float GetMass(BodyId id) const;
    // Clamped to a tiny positive minimum.
    void SetMass(BodyId id, float mass);
    float GetLinearDrag(BodyId id) const;
    void SetLinearDrag(BodyId id, float drag);
    uint64_t GetUserData(BodyId id) const;
    void SetUserData(BodyId id, uint64_t data);

    // Dynamic bodies only (others ignore it). Forces and accelerations act over the next step
    // and are then cleared; impulses and velocity changes are added at the start of the next
    // step. Mass is read when the step runs. Non-finite: refused.
    void AddForce(BodyId id, PlaneVec value, ForceMode mode = ForceMode::Force);
    // Kinematic bodies: reach target at the end of the next step, moving with the velocity
    // that takes, so that dynamic bodies on the way are pushed rather than overlapped.
    void MoveKinematic(BodyId id, PlaneVec target);

    // --- Shapes -------------------------------------------------------------------------
    ShapeId CreateShape(BodyId body, const ShapeDef& def);
    // Touching pairs end with an Exit event next step (the destroyed side reads as stale).
    void DestroyShape(ShapeId id);
    bool IsValid(ShapeId id) const;

    BodyId GetBody(ShapeId id) const;
    // Moves the shape to another body keeping its identity, so its pairs carry on.
    void SetBody(ShapeId id, BodyId body);
    ShapeKind GetKind(ShapeId id) const;
    void SetCircle(ShapeId id, PlaneVec offset, float radius);
    void SetBox(ShapeId id, PlaneVec offset, PlaneVec halfExtents, float angle);
    PlaneVec GetOffset(ShapeId id) const;
    float GetRadius(ShapeId id) const;
    PlaneVec GetHalfExtents(ShapeId id) const;
    bool IsEnabled(ShapeId id) const;
    // A disabled shape meets nothing; its pairs end with Exit events next step.
    void SetEnabled(ShapeId id, bool enabled);
    // Solid pairs report contact events when either shape asks for them (the default).
    // NOTE: a crowd's units touch each other tens of thousands of times per step; shapes
    // nobody listens to should not ask.
    bool GetContactEvents(ShapeId id) const;
    void SetContactEvents(ShapeId id, bool report);
    bool IsTrigger(ShapeId id) const;
    void SetTrigger(ShapeId id, bool trigger);
    uint8_t GetLayer(ShapeId id) const;
    void SetLayer(ShapeId id, uint8_t layer);
    uint64_t GetUserData(ShapeId id) const;
    void SetUserData(ShapeId id, uint64_t data);

    // --- Layers -------------------------------------------------------------------------
    // Every pair of layers meets unless switched off here. Symmetric.
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool GetLayerCollision(int layerA, int layerB) const;
    // All at once; masks[n] bit m set means layer n meets layer m. The caller keeps it
    // symmetric.
    void SetLayerMasks(const std::array<uint32_t, kMaxLayers>& masks) { layerMasks_ = masks; }

    // --- Stepping -----------------------------------------------------------------------
    void Step(float dt);

    // Events of the last step: all Enter events, then Stay, then Exit; within a phase in a
    // fixed order that only depends on the world's inputs.
    std::span<const TriggerEvent> triggerEvents() const { return triggerEvents_; }
    std::span<const ContactEvent> contactEvents() const { return contactEvents_; }

    size_t bodyCount() const { return bodyCount_; }
    size_t shapeCount() const { return shapeCount_; }
    // Solid contacts solved in the last step (touching and speculative).
    size_t contactCount() const { return contacts_.size(); }

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // Bookkeeping of a body: rarely read inside the step.
    struct BodyData {
        uint32_t generation = 1;
        uint32_t nextFree = kNone;
        bool alive = false;
        BodyType type = BodyType::Dynamic;
        bool hasTarget = false;
        float mass = 1.0f;
        float drag = 0.0f;
        uint64_t userData = 0;
        uint32_t firstShape = kNone;
        PlaneVec baseVelocity{0.0f, 0.0f};  // kinematic velocity outside target moves
        PlaneVec target{0.0f, 0.0f};
        PlaneVec force{0.0f, 0.0f};
        PlaneVec acceleration{0.0f, 0.0f};
        PlaneVec impulse{0.0f, 0.0f};
        PlaneVec velocityChange{0.0f, 0.0f};
        float cachedDt = -1.0f;  // exp(-drag * dt) for the dt it was computed for
        float cachedDecay = 1.0f;
    };

    // What the solver touches per body, kept small and together.
    struct BodySim {
        PlaneVec position{0.0f, 0.0f};
        PlaneVec velocity{0.0f, 0.0f};
        float invMass = 0.0f;
        PlaneVec start{0.0f, 0.0f};  // position at collision detection
        PlaneVec drift{0.0f, 0.0f};  // exact free-flight displacement minus dt * velocity
        BodyType type = BodyType::Dynamic;  // a copy, read when shapes are gathered and moved
    };

    struct ShapeData {
        uint32_t generation = 1;
        uint32_t nextFree = kNone;
        bool alive = false;
        uint32_t body = kNone;
        uint32_t nextInBody = kNone;
        uint32_t prevInBody = kNone;
        ShapeKind kind = ShapeKind::Circle;
        bool isTrigger = false;
        bool enabled = true;
        uint8_t layer = 0;
        bool hasPrevious = false;
        bool contactEvents = true;
        PlaneVec offset{0.0f, 0.0f};
        float radius = 0.0f;
        PlaneVec half{0.0f, 0.0f};
        float c = 1.0f;
        float s = 0.0f;
        PlaneVec previousCenter{0.0f, 0.0f};  // centre at the last collision detection
        uint64_t userData = 0;
    };

    static constexpr uint8_t kPairTrigger = 1;
    static constexpr uint8_t kPairTouching = 2;
    static constexpr uint8_t kPairEnded = 4;   // a trigger crossed in passing: already exited
    static constexpr uint8_t kPairReport = 8;  // solid pair whose contacts are reported
    static constexpr uint8_t kPairMatched = 16;  // a last step's pair met again this step

    // A pair found in a step: kept until the next one to continue impulses and events.
    // shapeA has the lower index; the owner is the side whose broad-phase query found it.
    struct PairRecord {
        uint32_t shapeA = 0;
        uint32_t shapeB = 0;
        uint32_t owner = 0;
        uint32_t genA = 0;
        uint32_t genB = 0;
        uint32_t contact = kNone;  // index into contacts_ (this step only)
        float impulse = 0.0f;
        uint8_t flags = 0;
    };

    // The pairs one owner found in the last step: previousPairs_[start, start + count). The
    // next search of the run starts at cursor.
    struct PairRun {
        uint32_t start = 0;
        uint32_t count = 0;
        uint32_t cursor = 0;
    };

    // A body the solver touches. Numbered in the order the contacts first reach it: contacts
    // come out of the broad phase in grid order, so neighbours in the contact list are
    // neighbours here, and the solver's jumps between bodies stay within a few cache lines
    // instead of spanning every body of the world.
    struct SolverBody {
        PlaneVec value{0.0f, 0.0f};  // the velocity while velocities are solved, then the move
                                     // since collision detection
        float invMass = 0.0f;
        uint32_t body = 0;
    };

    // A solid contact as the solver iterates it: only what every iteration reads.
    struct SolverContact {
        // Places in solverBodies_; body indices until PackSolverBodies numbers them.
        uint32_t slotA = 0;
        uint32_t slotB = 0;
        PlaneVec normal{1.0f, 0.0f};
        float separation = 0.0f;
        float effectiveMass = 0.0f;
        float impulse = 0.0f;
    };

    // A contact event waiting for the solver's results.
    struct PendingContactEvent {
        EventPhase phase;
        uint32_t pair;
        PlaneVec point;
        PlaneVec relativeVelocity;
    };

    BodyData& Body(BodyId id);
    const BodyData& Body(BodyId id) const;
    ShapeData& Shape(ShapeId id);
    const ShapeData& Shape(ShapeId id) const;
    void LinkShape(uint32_t shape, uint32_t body);
    void UnlinkShape(uint32_t shape);
    void RefreshInvMass(uint32_t body);
    Detail::ShapeGeom Geometry(uint32_t shape) const;

    void Collide();
    void BeginPairs();
    void NarrowPhase(const Detail::Proxy& a, const Detail::Placement& placeA, const Detail::Proxy& b,
                     const Detail::Placement& placeB);
    uint32_t FindPrevious(uint32_t owner, uint32_t shapeA, uint32_t shapeB, uint32_t genA,
                          uint32_t genB);
    void EndUnmatched();
    void PackSolverBodies();
    void ScheduleContacts();
    void IntegrateVelocities(float dt);
    void SolveVelocities(float dt);
    void IntegratePosition(uint32_t body, BodySim& s, float dt);
    void SolvePositions();
    void Finish();

    WorldSettings settings_;
    std::array<uint32_t, kMaxLayers> layerMasks_{};

    std::vector<BodyData> bodies_;
    std::vector<BodySim> sims_;
    uint32_t freeBody_ = kNone;
    size_t bodyCount_ = 0;

    std::vector<ShapeData> shapes_;
    uint32_t freeShape_ = kNone;
    size_t shapeCount_ = 0;

    // Per step.
    Detail::BroadPhase broadPhase_;
    std::vector<PairRecord> pairs_;
    std::vector<PairRecord> previousPairs_;
    // Last step's pairs come out of the broad phase grouped by owner: the run of each owner
    // (by shape index) is where a pair is looked for, on either side. Only the entries of the
    // owners listed in runOwners_ are in use, so that the table is never cleared whole.
    std::vector<PairRun> runs_;
    std::vector<uint32_t> runOwners_;
    std::vector<SolverContact> contacts_;
    // The contacts in the order the solver runs them (ScheduleContacts): scheduled_[k] is
    // contacts_[schedule_[k]], whose impulse it takes back when the solver is done.
    std::vector<SolverContact> scheduled_;
    std::vector<uint32_t> schedule_;
    std::vector<uint32_t> waveOf_;    // by contact
    std::vector<uint32_t> blockOf_;   // by solver body: the block that last touched it
    std::vector<uint32_t> nextWave_;  // by solver body: the wave after its last one in that block
    std::vector<SolverBody> solverBodies_;
    // Each body's place in solverBodies_, kNone while it has no contact. Entries are reset
    // through solverBodies_ when the next step packs, never by a pass over every body.
    std::vector<uint32_t> slotOf_;
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<TriggerEvent> triggerStays_;
    std::vector<TriggerEvent> triggerExits_;
    std::vector<PendingContactEvent> pendingContacts_;
    std::vector<ContactEvent> contactEvents_;
    std::vector<ContactEvent> contactExits_;
};

}  // namespace Eng::Physics
