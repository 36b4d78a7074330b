// Private to engine/physics: plane geometry of circles and oriented boxes (contacts, overlaps
// and swept overlap tests).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/PhysicsTypes.h"

namespace Eng::Physics::Detail {

// A shape placed in the world, as the narrow phase sees it.
struct ShapeGeom {
    ShapeKind kind = ShapeKind::Circle;
    PlaneVec center{0.0f, 0.0f};
    float radius = 0.0f;
    PlaneVec half{0.0f, 0.0f};
    // Box axes: (c, s) is the local x axis in world coordinates, (-s, c) the local z axis.
    float c = 1.0f;
    float s = 0.0f;
};

struct Manifold {
    PlaneVec normal{1.0f, 0.0f};  // from A to B
    PlaneVec point{0.0f, 0.0f};
    float separation = 0.0f;  // negative when overlapping
};

inline float Dot(PlaneVec a, PlaneVec b) { return a.x * b.x + a.y * b.y; }
inline float Cross(PlaneVec a, PlaneVec b) { return a.x * b.y - a.y * b.x; }
inline float LengthSq(PlaneVec a) { return Dot(a, a); }

// World vector into the box's local frame and back.
inline PlaneVec ToLocal(const ShapeGeom& box, PlaneVec v) {
    return {box.c * v.x + box.s * v.y, -box.s * v.x + box.c * v.y};
}
inline PlaneVec ToWorld(const ShapeGeom& box, PlaneVec v) {
    return {box.c * v.x - box.s * v.y, box.s * v.x + box.c * v.y};
}

// Where a body would sit in a pile of bodies on one point had the pile been scattered by an
// infinitely small amount: a point of its own in the unit disc for every body index, in the
// same place in every run. Consecutive indices land far apart (an R2 low-discrepancy
// sequence), so the bodies of any pile cover the disc evenly.
inline PlaneVec PileOffset(uint32_t body) {
    const double n = static_cast<double>(body) + 1.0;
    double u = 0.5 + n * 0.7548776662466927;
    double v = 0.5 + n * 0.5698402909980532;
    u -= std::floor(u);
    v -= std::floor(v);
    const float r = static_cast<float>(std::sqrt(u));
    const float angle = static_cast<float>(v) * 6.28318531f;
    return {r * std::cos(angle), r * std::sin(angle)};
}

// Circle A (on body bodyA) against circle B (on bodyB).
// NOTE: coincident centres have no direction between them. One fixed normal would push every
// circle of a pile the same way, so that the pile spreads into a line and its contacts stay
// quadratic for long. Instead they are pushed apart as if each body sat at its PileOffset: the
// normals of a pile then fit one scattered layout, and it spreads as a disc.
inline Manifold CircleCircle(const ShapeGeom& a, const ShapeGeom& b, uint32_t bodyA,
                             uint32_t bodyB) {
    Manifold m;
    PlaneVec d = b.center - a.center;
    float distSq = LengthSq(d);
    float dist = std::sqrt(distSq);
    if (dist > 1e-9f) {
        m.normal = d / dist;
    } else {
        PlaneVec apart = PileOffset(bodyB) - PileOffset(bodyA);
        float length = std::sqrt(LengthSq(apart));
        m.normal = length > 1e-9f ? apart / length : PlaneVec{1.0f, 0.0f};
    }
    m.separation = dist - a.radius - b.radius;
    m.point = a.center + m.normal * (a.radius + 0.5f * m.separation);
    return m;
}

// Box against circle; the normal points from the box to the circle.
inline Manifold BoxCircle(const ShapeGeom& box, const ShapeGeom& circle) {
    Manifold m;
    PlaneVec local = ToLocal(box, circle.center - box.center);
    PlaneVec clamped{std::clamp(local.x, -box.half.x, box.half.x),
                     std::clamp(local.y, -box.half.y, box.half.y)};
    PlaneVec d = local - clamped;
    float distSq = LengthSq(d);
    PlaneVec nLocal;
    PlaneVec surface;
    if (distSq > 1e-12f) {
        float dist = std::sqrt(distSq);
        nLocal = d / dist;
        m.separation = dist - circle.radius;
        surface = clamped;
    } else {
        // Centre inside the box: leave through the nearest face.
        float px = box.half.x - std::abs(local.x);
        float pz = box.half.y - std::abs(local.y);
        if (px <= pz) {
            nLocal = {local.x >= 0.0f ? 1.0f : -1.0f, 0.0f};
            m.separation = -px - circle.radius;
            surface = {nLocal.x * box.half.x, local.y};
        } else {
            nLocal = {0.0f, local.y >= 0.0f ? 1.0f : -1.0f};
            m.separation = -pz - circle.radius;
            surface = {local.x, nLocal.y * box.half.y};
        }
    }
    m.normal = ToWorld(box, nLocal);
    m.point = box.center + ToWorld(box, surface) + m.normal * (0.5f * m.separation);
    return m;
}

// Half-width of a box projected on a unit axis.
inline float BoxSupport(const ShapeGeom& box, PlaneVec axis) {
    PlaneVec ux{box.c, box.s};
    PlaneVec uz{-box.s, box.c};
    return box.half.x * std::abs(Dot(ux, axis)) + box.half.y * std::abs(Dot(uz, axis));
}

// Box against box by separating axes. Bodies never rotate, so the deepest axis and its depth
// are all the solver needs; the point is the middle of the overlap along that axis.
inline Manifold BoxBox(const ShapeGeom& a, const ShapeGeom& b) {
    PlaneVec axes[4] = {{a.c, a.s}, {-a.s, a.c}, {b.c, b.s}, {-b.s, b.c}};
    PlaneVec d = b.center - a.center;
    Manifold m;
    float best = -INFINITY;
    for (const PlaneVec& axis : axes) {
        float dist = Dot(d, axis);
        float sep = std::abs(dist) - BoxSupport(a, axis) - BoxSupport(b, axis);
        // Prefer the earlier axis on ties so that the result does not flicker.
        if (sep > best + 1e-6f) {
            best = sep;
            m.normal = dist >= 0.0f ? axis : -axis;
        }
    }
    m.separation = best;
    float ra = BoxSupport(a, m.normal);
    m.point = a.center + m.normal * (ra + 0.5f * best);
    return m;
}

// Contact between any two shapes, of bodies bodyA and bodyB; the normal points from A to B.
inline Manifold Collide(const ShapeGeom& a, const ShapeGeom& b, uint32_t bodyA, uint32_t bodyB) {
    if (a.kind == ShapeKind::Circle) {
        if (b.kind == ShapeKind::Circle) return CircleCircle(a, b, bodyA, bodyB);
        Manifold m = BoxCircle(b, a);
        m.normal = -m.normal;
        return m;
    }
    if (b.kind == ShapeKind::Circle) return BoxCircle(a, b);
    return BoxBox(a, b);
}

inline float PointSegmentDistSq(PlaneVec p, PlaneVec s0, PlaneVec s1) {
    PlaneVec seg = s1 - s0;
    float lenSq = LengthSq(seg);
    float t = lenSq > 0.0f ? std::clamp(Dot(p - s0, seg) / lenSq, 0.0f, 1.0f) : 0.0f;
    return LengthSq(p - (s0 + seg * t));
}

inline float PointBoxDistSq(PlaneVec p, PlaneVec half) {
    float dx = std::max(std::abs(p.x) - half.x, 0.0f);
    float dz = std::max(std::abs(p.y) - half.y, 0.0f);
    return dx * dx + dz * dz;
}

// Does the segment cross the centred axis-aligned box? (slab clipping)
inline bool SegmentHitsBox(PlaneVec s0, PlaneVec s1, PlaneVec half) {
    float t0 = 0.0f;
    float t1 = 1.0f;
    PlaneVec d = s1 - s0;
    for (int i = 0; i < 2; ++i) {
        float p = s0[i];
        float dir = d[i];
        float h = half[i];
        if (std::abs(dir) < 1e-12f) {
            if (p < -h || p > h) return false;
            continue;
        }
        float ta = (-h - p) / dir;
        float tb = (h - p) / dir;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// Squared distance between a segment and a centred axis-aligned box; 0 when they meet.
inline float SegmentBoxDistSq(PlaneVec s0, PlaneVec s1, PlaneVec half) {
    if (SegmentHitsBox(s0, s1, half)) return 0.0f;
    // Apart, the closest pair has a segment end or a box corner in it.
    float best = std::min(PointBoxDistSq(s0, half), PointBoxDistSq(s1, half));
    const PlaneVec corners[4] = {{half.x, half.y}, {-half.x, half.y}, {half.x, -half.y},
                                 {-half.x, -half.y}};
    for (const PlaneVec& corner : corners) {
        best = std::min(best, PointSegmentDistSq(corner, s0, s1));
    }
    return best;
}

// Did B, moving relative to A from rel0 to rel1 (B's centre minus A's centre), touch A at any
// moment of the move? Exact for circles and boxes: the test runs against the Minkowski
// difference of the two shapes.
inline bool SweptOverlap(const ShapeGeom& a, const ShapeGeom& b, PlaneVec rel0, PlaneVec rel1) {
    if (a.kind == ShapeKind::Circle && b.kind == ShapeKind::Circle) {
        float r = a.radius + b.radius;
        return PointSegmentDistSq(PlaneVec{0.0f, 0.0f}, rel0, rel1) <= r * r;
    }
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Circle) {
        PlaneVec s0 = ToLocal(a, rel0);
        PlaneVec s1 = ToLocal(a, rel1);
        return SegmentBoxDistSq(s0, s1, a.half) <= b.radius * b.radius;
    }
    if (a.kind == ShapeKind::Circle && b.kind == ShapeKind::Box) {
        // A relative to B moves from -rel0 to -rel1.
        PlaneVec s0 = ToLocal(b, -rel0);
        PlaneVec s1 = ToLocal(b, -rel1);
        return SegmentBoxDistSq(s0, s1, b.half) <= a.radius * a.radius;
    }
    // Two boxes: the swept box is convex with the edge normals of both boxes and the normal
    // of the motion, so five separating axes decide.
    PlaneVec move = rel1 - rel0;
    PlaneVec axes[5] = {{a.c, a.s}, {-a.s, a.c}, {b.c, b.s}, {-b.s, b.c}, {-move.y, move.x}};
    int count = LengthSq(move) > 1e-12f ? 5 : 4;
    for (int i = 0; i < count; ++i) {
        PlaneVec axis = axes[i];
        float ra = BoxSupport(a, axis);
        float rb = BoxSupport(b, axis);
        float p0 = Dot(rel0, axis);
        float p1 = Dot(rel1, axis);
        if (std::min(p0, p1) - rb > ra || std::max(p0, p1) + rb < -ra) return false;
    }
    return true;
}

// Axis-aligned bounds of a placed shape.
struct Bounds {
    PlaneVec min{0.0f, 0.0f};
    PlaneVec max{0.0f, 0.0f};
};

inline Bounds ShapeBounds(const ShapeGeom& g) {
    PlaneVec ext;
    if (g.kind == ShapeKind::Circle) {
        ext = {g.radius, g.radius};
    } else {
        ext = {g.half.x * std::abs(g.c) + g.half.y * std::abs(g.s),
               g.half.x * std::abs(g.s) + g.half.y * std::abs(g.c)};
    }
    return {g.center - ext, g.center + ext};
}

}  // namespace Eng::Physics::Detail
