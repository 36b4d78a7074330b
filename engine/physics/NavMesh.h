// The walkable ground as triangles, for sampling points on it (the navigation mesh).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Eng {

// Triangles in world space: every three indices into `vertices` make one triangle.
struct NavMeshTriangulation {
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

// One navigation mesh for the process, made of the pieces that loaded scenes and level areas
// add (usually through a NavMeshSurface) and take away again. Pieces keep the order in which
// they were added. Main thread only.
class NavMesh {
public:
    using Handle = std::uint64_t;

    // Adds a piece. Throws std::invalid_argument when the index count is not a multiple of
    // three or an index is outside the vertices.
    static Handle Add(NavMeshTriangulation piece);
    // Removes a piece; unknown handles are ignored.
    static void Remove(Handle handle);
    static void Clear();

    // Every piece, in the order added, as one triangulation.
    static NavMeshTriangulation CalculateTriangulation();
    static std::size_t triangleCount();
    // The point of the mesh nearest to `point`, when it is at most `maxDistance` away.
    static std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance);
};

// Adds its triangles (given in its object's space, taken to world space when it becomes
// active) to the NavMesh while it is active and enabled.
class NavMeshSurface : public Component {
public:
    NavMeshSurface() = default;
    NavMeshSurface(std::vector<Vec3> vertices, std::vector<int> indices);

    // Takes effect the next time the surface becomes active.
    void SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices);

    void OnEnable() override;
    void OnDisable() override;

private:
    NavMeshTriangulation local_;
    NavMesh::Handle handle_ = 0;
};

}  // namespace Eng
