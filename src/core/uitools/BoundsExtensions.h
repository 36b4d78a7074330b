// The renderers of an object tree and the box that holds what they draw.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace Vorn::Core {

// An axis-aligned box in world space; `empty` until something was put in it.
struct Bounds {
    Eng::Vec3 min{0.0f};
    Eng::Vec3 max{0.0f};
    bool empty = true;

    Eng::Vec3 center() const { return (min + max) * 0.5f; }
    Eng::Vec3 size() const { return max - min; }
    void Encapsulate(const Eng::Vec3& point);
    void Encapsulate(const Bounds& other);
};

class BoundsExtensions {
public:
    // The mesh renderers of the object and of its children, depth first, skipping inactive
    // objects. The pointers are valid until the tree changes; do not keep them.
    static std::vector<Eng::MeshRenderer*> GetRenderers(const Eng::GameObject& object);
    // The union of the world bounds of the enabled ones that have a mesh; empty bounds when there is none.
    static Bounds GetBounds(const Eng::GameObject& object);
    // The world bounds of one renderer's mesh at its transform.
    static Bounds WorldBounds(const Eng::MeshRenderer& renderer);
};

}  // namespace Vorn::Core
