// A rectangle on the ground plane: a box seen from above.
#pragma once

#include "engine/physics/Collider.h"

namespace Eng {

// Size x and z (scaled by the transform) span the rectangle; y is ignored.
class BoxCollider : public Collider {
public:
    Vec3 center() const { return center_; }
    void SetCenter(const Vec3& local) { center_ = local; }
    Vec3 size() const { return size_; }
    void SetSize(const Vec3& size) { size_ = size; }

protected:
    LocalShape localShape() const override;

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

}  // namespace Eng
