// Value types of the planar physics world: handles, definitions, settings and step events.
#pragma once

#include <cstdint>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace Eng::Physics {

// The world works on the ground plane: x of a world position is x, y of a plane vector is the
// world's z. Heights never enter the solver.
using PlaneVec = glm::vec2;

// Handles carry a generation so that a handle outliving its body or shape is recognised as
// stale instead of silently addressing a newer object in the same slot. Generation 0 is null.
struct BodyId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

struct ShapeId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool IsNull() const { return generation == 0; }
    friend bool operator==(const ShapeId&, const ShapeId&) = default;
};

// Static bodies never move by themselves; kinematic bodies move where they are told and push
// dynamic ones without being pushed back; dynamic bodies are moved by forces and contacts.
enum class BodyType : uint8_t { Static, Kinematic, Dynamic };

// How AddForce reads its vector: a force (mass-dependent, over the step), an acceleration
// (mass-independent, over the step), an impulse (mass-dependent, at once) or a velocity change
// (mass-independent, at once).
enum class ForceMode : uint8_t { Force, Acceleration, Impulse, VelocityChange };

enum class ShapeKind : uint8_t { Circle, Box };

inline constexpr int kMaxLayers = 32;

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    PlaneVec position{0.0f, 0.0f};
    PlaneVec velocity{0.0f, 0.0f};
    // NOTE: mass is a property of the body, never derived from its shapes: a unit's collider
    // radius is tweened up from 0 and the body must move normally all the while.
    float mass = 1.0f;
    // Linear drag in 1/s: without forces the velocity decays as exp(-drag * t).
    float linearDrag = 0.0f;
    uint64_t userData = 0;
};

inline BodyDef DefaultBodyDef() { return BodyDef{}; }

struct ShapeDef {
    ShapeKind kind = ShapeKind::Circle;
    // Offset of the shape's centre from its body's position, in world plane axes.
    PlaneVec offset{0.0f, 0.0f};
    float radius = 0.5f;
    PlaneVec halfExtents{0.5f, 0.5f};
    // Rotation of a box about the vertical axis, radians, counter-clockwise in (x, z).
    float angle = 0.0f;
    bool isTrigger = false;
    bool enabled = true;
    // Solid shapes: report contact events of pairs with this shape (see World).
    bool contactEvents = true;
    uint8_t layer = 0;
    uint64_t userData = 0;
};

inline ShapeDef DefaultShapeDef() { return ShapeDef{}; }

struct WorldSettings {
    // Side of the finest broad-phase cell; coarser grids have 4, 16, ... times it. Each shape
    // goes into the finest grid whose cell holds its bounds, moves of the step included, so
    // the finest cell should hold the common small shapes (a unit and its hit sensor).
    float cellSize = 0.7f;
    int velocityIterations = 6;
    int positionIterations = 2;
    // Overlap left alone by the position correction, so that resting contacts stay touching.
    float linearSlop = 0.005f;
    // Fraction of the remaining overlap removed per position iteration.
    float baumgarte = 0.2f;
    // Largest position correction of one contact in one iteration.
    float maxCorrection = 0.2f;
    // Solid pairs closer than this are solved too, so that bodies slow down before they
    // overlap; they do not count as touching.
    float speculativeDistance = 0.02f;
};

enum class EventPhase : uint8_t { Enter, Stay, Exit };

// A pair involving a trigger. shapeA has the lower slot index. On Exit either shape may be
// stale (destroyed); check it with World::IsValid before use.
struct TriggerEvent {
    EventPhase phase = EventPhase::Enter;
    ShapeId shapeA;
    ShapeId shapeB;
};

// A touching pair of solid shapes. normal points from A to B; point, separation and impulse
// describe the contact at the start of the step and what the solver applied during it. On
// Exit only the phase and the shapes are meaningful.
struct ContactEvent {
    EventPhase phase = EventPhase::Enter;
    ShapeId shapeA;
    ShapeId shapeB;
    PlaneVec normal{0.0f, 0.0f};
    PlaneVec point{0.0f, 0.0f};
    float separation = 0.0f;
    float normalImpulse = 0.0f;
    // Velocity of B relative to A before the solver ran.
    PlaneVec relativeVelocity{0.0f, 0.0f};
};

}  // namespace Eng::Physics
