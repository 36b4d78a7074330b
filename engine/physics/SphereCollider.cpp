// A circle on the ground plane.
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace Eng {

Collider::LocalShape SphereCollider::localShape() const {
    LocalShape s;
    s.kind = Physics::ShapeKind::Circle;
    s.center = center_;
    s.radius = std::max(radius_, 0.0f);
    return s;
}

}  // namespace Eng
