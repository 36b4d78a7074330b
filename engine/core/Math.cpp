// Euler-angle conversion for the engine's rotations.
#include "engine/core/Math.h"

namespace Eng {

namespace {
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9995f) d = 0.0f;
    return d;
}
}  // namespace

Vec3 EulerFromQuat(const Quat& qIn) {
    // Inverse of R = Ry * Rx * Rz: read the angles off the rotation matrix.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f)) return kQuatIdentity;
    const Vec3 dir = direction / length;
    Vec3 chosenUp = up;
    if (glm::length(glm::cross(dir, up)) < 1e-4f)
        chosenUp = glm::length(glm::cross(dir, kVec3Forward)) < 1e-4f ? kVec3Up : kVec3Forward;
    // quatLookAt looks down -z; our forward is +z.
    return glm::quatLookAtLH(dir, chosenUp);
}

}  // namespace Eng
