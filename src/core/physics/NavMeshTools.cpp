// Points on the navigation mesh.
#include "src/core/physics/NavMeshTools.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Random.h"

namespace Vorn::Core {

namespace {

// Is p inside triangle abc, seen from above (edges count as inside)?
bool InsideFromAbove(const Eng::Vec3& p, const Eng::Vec3& a, const Eng::Vec3& b,
                     const Eng::Vec3& c) {
    // Cross product on the x and z axes; its sign tells on which side of the line uv the point q
    // lies. Height is ignored.
    auto side = [](const Eng::Vec3& u, const Eng::Vec3& v, const Eng::Vec3& q) {
        return (v.x - u.x) * (q.z - u.z) - (v.z - u.z) * (q.x - u.x);
    };
    float d1 = side(a, b, p);
    float d2 = side(b, c, p);
    float d3 = side(c, a, p);
    bool negative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
    bool positive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
    // Mixed signs mean outside. Accepting all-positive or all-negative makes the test work for
    // either winding, and a zero, on an edge, counts for neither sign.
    return !(negative && positive);
}

}  // namespace

Eng::MeshPtr NavMeshTools::CalculateMesh() {
    Eng::NavMeshTriangulation t = Eng::NavMesh::CalculateTriangulation();
    std::vector<Eng::Vertex> vertices;
    vertices.reserve(t.vertices.size());
    for (const Eng::Vec3& v : t.vertices) {
        Eng::Vertex vertex;
        vertex.position = v;
        vertices.push_back(vertex);
    }
    // Order is kept, so each index triple still names the same triangle.
    std::vector<std::uint32_t> indices(t.indices.begin(), t.indices.end());
    return std::make_shared<Eng::Mesh>("NavMesh", std::move(vertices), std::move(indices));
}

Eng::Vec3 NavMeshTools::RandomPointIn(const Eng::NavMeshTriangulation& mesh) {
    int triangles = static_cast<int>(mesh.triangleCount());
    if (triangles == 0) throw std::runtime_error("the navigation mesh has no triangles");
    // Chosen by index, not by area, so small triangles receive points more densely than large
    // ones.
    int t = Eng::Random::Range(0, triangles);
    const Eng::Vec3& a = mesh.vertices[mesh.indices[3 * t]];
    const Eng::Vec3& b = mesh.vertices[mesh.indices[3 * t + 1]];
    const Eng::Vec3& c = mesh.vertices[mesh.indices[3 * t + 2]];
    float r1 = Eng::Random::Value();
    float r2 = Eng::Random::Value();
    // With x and z only, A (0, 0), B (1, 0), C (1, 1), r1 = 0.25 and r2 = 0.75 give (0.25, 0.75),
    // which is outside; mirroring gives (0.75, 0.25), inside.
    Eng::Vec3 p = a + (b - a) * r1 + (c - b) * r2;
    // Outside, it lies in the other half of the parallelogram on AB and BC.
    if (!InsideFromAbove(p, a, b, c)) p = a + c - p;
    return p;
}

Eng::Vec3 NavMeshTools::GetRandomPointOnNavMesh() {
    return RandomPointIn(Eng::NavMesh::CalculateTriangulation());
}

Eng::Vec3 NavMeshTools::RandomPointOnMap(const Eng::Vec3& point, float radius) {
    // Taken once and shared by all tries.
    Eng::NavMeshTriangulation mesh = Eng::NavMesh::CalculateTriangulation();
    // RandomPointIn throws on an empty mesh; this check leads to the fallback instead.
    if (mesh.triangleCount() > 0) {
        for (int i = 0; i < kRandomPointTries; ++i) {
            Eng::Vec3 candidate = RandomPointIn(mesh);
            // This distance includes height, unlike the flat disc below.
            if (glm::distance(candidate, point) <= radius) return candidate;
        }
    }
    Eng::Vec2 disc = Eng::Random::InsideUnitCircle() * radius;
    // Snapping can move the point by up to kSnapDistance, so the result may lie outside the
    // radius.
    return PointOnMap(point + Eng::Vec3(disc.x, 0.0f, disc.y), kSnapDistance);
}

Eng::Vec3 NavMeshTools::PointOnMap(const Eng::Vec3& point, float maxDistance) {
    // Callers cannot tell a miss from a point already on the mesh.
    return Eng::NavMesh::SamplePosition(point, maxDistance).value_or(point);
}

}  // namespace Vorn::Core
