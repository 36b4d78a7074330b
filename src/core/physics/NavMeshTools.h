// Points on the navigation mesh: random ones, random ones near a place, and snapping.
#pragma once

#include "engine/core/Math.h"
#include "engine/physics/NavMesh.h"
#include "engine/render/Mesh.h"

namespace Vorn::Core {

// Over the navigation mesh that the loaded scenes and level areas registered (Eng::NavMesh),
// drawing from the engine's random source. Main thread only.
class NavMeshTools {
public:
    static constexpr int kRandomPointTries = 30;
    static constexpr float kSnapDistance = 5.0f;

    // The navigation mesh's triangles as a mesh (to draw it, say).
    static Eng::MeshPtr CalculateMesh();

    // A point in a uniformly chosen triangle ABC: with r1, r2 uniform in [0, 1],
    // p = A + (B - A) r1 + (C - B) r2, mirrored through the middle of A and C when it falls
    // outside the triangle as seen from above. Throws std::runtime_error when the mesh has no
    // triangles.
    static Eng::Vec3 GetRandomPointOnNavMesh();
    // The same for a given triangulation (one that is not empty).
    static Eng::Vec3 RandomPointIn(const Eng::NavMeshTriangulation& mesh);

    // The first of up to kRandomPointTries random mesh points that lies within `radius` of
    // `point`; failing that, a random point of the disc of `radius` around `point` (on the
    // horizontal plane) snapped to the mesh. Never fails: with no mesh near, the disc point.
    static Eng::Vec3 RandomPointOnMap(const Eng::Vec3& point, float radius);
    // The mesh point nearest to `point` when one is within `maxDistance`, else `point`.
    static Eng::Vec3 PointOnMap(const Eng::Vec3& point, float maxDistance);
};

}  // namespace Vorn::Core
