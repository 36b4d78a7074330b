// Renderers of a tree and the union of their world bounds.
#include "src/core/uitools/BoundsExtensions.h"

#include <glm/common.hpp>

namespace Vorn::Core {

// Grows boxes point by point and uses that to join the world bounds of a tree's enabled renderers.
// The first point replaces the zero corners, so the origin is not drawn into the box.
void Bounds::Encapsulate(const Eng::Vec3& point) {
    if (empty) {
        min = max = point;
        empty = false;
        return;
    }
    min = glm::min(min, point);
    max = glm::max(max, point);
}

void Bounds::Encapsulate(const Bounds& other) {
    if (other.empty) return;
    Encapsulate(other.min);
    Encapsulate(other.max);
}

std::vector<Eng::MeshRenderer*> BoundsExtensions::GetRenderers(const Eng::GameObject& object) {
    return object.GetComponentsInChildren<Eng::MeshRenderer>();
}

Bounds BoundsExtensions::WorldBounds(const Eng::MeshRenderer& renderer) {
    Bounds b;
    if (!renderer.mesh()) return b;
    const Eng::Vec3 lo = renderer.mesh()->boundsMin();
    const Eng::Vec3 hi = renderer.mesh()->boundsMax();
    const Eng::Transform& t = renderer.transform();
    // The bits of i pick the corner: 5 (binary 101) takes hi.x, lo.y, hi.z. All eight are needed,
    // since under rotation any corner may become the outermost.
    for (int i = 0; i < 8; ++i) {
        const Eng::Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        b.Encapsulate(t.TransformPoint(corner));
    }
    return b;
}

Bounds BoundsExtensions::GetBounds(const Eng::GameObject& object) {
    Bounds all;
    for (const Eng::MeshRenderer* r : GetRenderers(object))
        if (r->enabled()) all.Encapsulate(WorldBounds(*r));
    return all;
}

}  // namespace Vorn::Core
