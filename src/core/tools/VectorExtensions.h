// Small vector helpers: replacing one component, projecting onto a contact plane.
#pragma once

#include <glm/geometric.hpp>

#include "engine/core/Math.h"

namespace Vorn::Core {

inline Eng::Vec3 ChangeX(Eng::Vec3 v, float x) { return {x, v.y, v.z}; }
inline Eng::Vec3 ChangeY(Eng::Vec3 v, float y) { return {v.x, y, v.z}; }
inline Eng::Vec3 ChangeZ(Eng::Vec3 v, float z) { return {v.x, v.y, z}; }
inline Eng::Vec2 ChangeX(Eng::Vec2 v, float x) { return {x, v.y}; }
inline Eng::Vec2 ChangeY(Eng::Vec2 v, float y) { return {v.x, y}; }

// The direction without its part along `normal` (a unit normal): direction - normal *
// (direction . normal).
inline Eng::Vec3 ProjectOnContactPlane(const Eng::Vec3& direction, const Eng::Vec3& normal) {
    return direction - normal * glm::dot(direction, normal);
}

}  // namespace Vorn::Core
