// Vector, rotation and colour types of the engine, on glm.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace Eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA colour, each channel in [0, 1].
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

inline constexpr Vec3 kVec3Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 kVec3One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kVec3Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kVec3Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kVec3Right{1.0f, 0.0f, 0.0f};

inline const Quat kQuatIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last), the usual
// order for a y-up world.
inline Quat QuatFromEuler(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);

// The rotation that turns forward (+z) along `direction`, with `up` kept as near up as it can
// be. A direction parallel to `up` takes +z (or, along z, +y) as its up instead; a zero
// direction gives the identity.
Quat LookRotation(const Vec3& direction, const Vec3& up = kVec3Up);

}  // namespace Eng
