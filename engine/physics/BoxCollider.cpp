// A rectangle on the ground plane.
#include "engine/physics/BoxCollider.h"

namespace Eng {

Collider::LocalShape BoxCollider::localShape() const {
    LocalShape s;
    s.kind = Physics::ShapeKind::Box;
    s.center = center_;
    s.size = glm::abs(size_);
    return s;
}

}  // namespace Eng
