// A circle on the ground plane: a sphere seen from above.
#pragma once

#include "engine/physics/Collider.h"

namespace Eng {

// The radius grows with the largest of the transform's scales.
class SphereCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& local) { center_ = local; }
    float radius() const { return radius_; }
    // Negative values count as 0 (a shape that meets only what overlaps its centre).
    void SetRadius(float radius) { radius_ = radius; }

protected:
    LocalShape localShape() const override;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace Eng
