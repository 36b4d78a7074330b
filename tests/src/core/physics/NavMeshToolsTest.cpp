// Tests of sampling points on the navigation mesh and of the surfaces that make it.
#include "src/core/physics/NavMeshTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "tests/support/EngineHarness.h"

namespace Vorn::Core {
namespace {

using Eng::NavMesh;
using Eng::Vec3;

// Checks random and snapped points on the navigation mesh, using small meshes whose answers can be
// worked out by hand. Spread is judged by statistics over many points, with a tolerance around the
// expected mean or share. The mesh is global, so the fixture empties it before and after a test,
// and a test adds the triangles it needs. The helper looks at a triangle from above: the areas a
// point spans with the three edges add up to the triangle's own area only if the point is inside,
// give or take a little rounding.
bool InsideFromAbove(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    auto area = [](const Vec3& u, const Vec3& v, const Vec3& w) {
        return std::abs((v.x - u.x) * (w.z - u.z) - (v.z - u.z) * (w.x - u.x));
    };
    return area(p, a, b) + area(p, b, c) + area(p, c, a) <= area(a, b, c) * (1.0f + 1e-4f);
}

class NavMeshSampling : public ::testing::Test {
protected:
    NavMeshSampling() {
        NavMesh::Clear();
        // The generator's state is static too. A fixed seed makes its draws repeat from run to
        // run, so the statistical checks do not fail now and then by chance.
        Eng::Random::InitState(99);
    }
    ~NavMeshSampling() override { NavMesh::Clear(); }
};

// A slanted, non-right triangle, so that a wrong mirror shows.
const Vec3 kA{0.0f, 0.0f, 0.0f};
const Vec3 kB{4.0f, 1.0f, 1.0f};
const Vec3 kC{1.0f, 2.0f, 3.0f};

TEST_F(NavMeshSampling, RandomPointsFillTheTriangleEvenly) {
    NavMesh::Add({{kA, kB, kC}, {0, 1, 2}});
    Vec3 sum{0.0f};
    const int n = 4000;
    int nearA = 0;
    for (int i = 0; i < n; ++i) {
        Vec3 p = NavMeshTools::GetRandomPointOnNavMesh();
        ASSERT_TRUE(InsideFromAbove(p, kA, kB, kC)) << p.x << " " << p.z;
        sum += p;
        // The sub-triangle at A spanned by the edge midpoints holds a quarter of the area.
        Vec3 mAB = 0.5f * (kA + kB), mAC = 0.5f * (kA + kC);
        nearA += InsideFromAbove(p, kA, mAB, mAC);
    }
    Vec3 mean = sum / static_cast<float>(n);
    // The mean of evenly spread points is the centroid, here about (1.667, 1, 1.333). Crowding
    // towards a corner or an edge would pull the mean away from it.
    Vec3 centroid = (kA + kB + kC) / 3.0f;
    EXPECT_NEAR(mean.x, centroid.x, 0.05f);
    EXPECT_NEAR(mean.y, centroid.y, 0.05f);  // heights follow the triangle's plane
    EXPECT_NEAR(mean.z, centroid.z, 0.05f);
    // About 1000 of the 4000 points are expected near A; the tolerance admits roughly 880 to 1120.
    EXPECT_NEAR(nearA / static_cast<double>(n), 0.25, 0.03);
}

TEST_F(NavMeshSampling, TrianglesArePickedByIndexNotByArea) {
    // One tiny triangle, one large one: each gets about half of the points.
    NavMesh::Add({{{0, 0, 0}, {0.1f, 0, 0}, {0, 0, 0.1f}}, {0, 1, 2}});
    // The areas are 0.005 and 50. Picked by area, the tiny triangle would get about 0.2 of the
    // 2000 points instead of about 1000.
    NavMesh::Add({{{10, 0, 0}, {20, 0, 0}, {10, 0, 10}}, {0, 1, 2}});
    int small = 0;
    const int n = 2000;
    // x < 1 tells the triangles apart, since one ends at 0.1 and the other begins at 10.
    for (int i = 0; i < n; ++i) small += NavMeshTools::GetRandomPointOnNavMesh().x < 1.0f;
    EXPECT_NEAR(small / static_cast<double>(n), 0.5, 0.05);
}

TEST_F(NavMeshSampling, EmptyMeshHasNoRandomPoint) {
    EXPECT_THROW(NavMeshTools::GetRandomPointOnNavMesh(), std::runtime_error);
}

TEST_F(NavMeshSampling, PointOnMapSnapsWithinTheDistanceOnly) {
    NavMesh::Add({{{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}, {0, 1, 2}});
    Vec3 above = NavMeshTools::PointOnMap({2, 3, 2}, 5.0f);
    EXPECT_EQ(above, Vec3(2, 0, 2));
    Vec3 beside = NavMeshTools::PointOnMap({-2, 0, 1}, 5.0f);
    EXPECT_EQ(beside, Vec3(0, 0, 1));
    // The first point was 3 above the mesh and the second 2 beside it, both within the limit of 5.
    // This one is 20 away and comes back unchanged.
    Vec3 far{-20, 0, 0};
    EXPECT_EQ(NavMeshTools::PointOnMap(far, 5.0f), far);
}

TEST_F(NavMeshSampling, RandomPointOnMapStaysNearThePoint) {
    // Two triangles sharing the edge between vertices 1 and 2 form a square of 100 by 100 around
    // the origin.
    NavMesh::Add({{{-50, 0, -50}, {50, 0, -50}, {-50, 0, 50}, {50, 0, 50}}, {0, 1, 2, 2, 1, 3}});
    const Vec3 centre{3, 0, 4};
    // The nearest border is 46 from the centre (50 - 4 along z), so a radius of 80 reaches past
    // the mesh and the smaller ones stay inside it.
    for (float radius : {0.5f, 3.0f, 80.0f}) {
        for (int i = 0; i < 200; ++i) {
            Vec3 p = NavMeshTools::RandomPointOnMap(centre, radius);
            ASSERT_LE(glm::distance(p, centre), radius + 1e-4f) << radius;
            ASSERT_FLOAT_EQ(p.y, 0.0f);  // on the ground
        }
    }
}

TEST_F(NavMeshSampling, RandomPointOnMapWithoutMeshKeepsTheDiscPoint) {
    const Vec3 centre{3, 7, 4};
    for (int i = 0; i < 100; ++i) {
        Vec3 p = NavMeshTools::RandomPointOnMap(centre, 2.0f);
        // With no mesh to snap to, the point keeps the height of the centre, so the distance is
        // measured in x and z alone.
        EXPECT_FLOAT_EQ(p.y, 7.0f);
        EXPECT_LE(std::hypot(p.x - centre.x, p.z - centre.z), 2.0f + 1e-5f);
    }
}

TEST_F(NavMeshSampling, RandomPointOnMapFallsBackToTheSnappedDiscPoint) {
    // The mesh is far from the point (no random mesh point is within the radius) but within
    // the snapping distance of it.
    NavMesh::Add({{{4, 0, -100}, {200, 0, -100}, {4, 0, 100}}, {0, 1, 2}});
    for (int i = 0; i < 50; ++i) {
        Vec3 p = NavMeshTools::RandomPointOnMap({0, 0, 0}, 1.0f);
        // A disc point has x between -1 and 1, so the border at x = 4 is 3 to 5 away. The closest
        // mesh point lies straight across on that border, which fixes x at 4 and leaves z within
        // the radius.
        EXPECT_FLOAT_EQ(p.x, 4.0f);
        EXPECT_LE(std::abs(p.z), 1.0f);
    }
}

TEST_F(NavMeshSampling, BadTrianglesAreRefused) {
    // Two indices do not make a triangle; in the next call, index 3 points past the three
    // vertices. A refused call must leave the mesh as it was, which the final count checks.
    EXPECT_THROW(NavMesh::Add({{{0, 0, 0}, {1, 0, 0}}, {0, 1}}), std::invalid_argument);
    EXPECT_THROW(NavMesh::Add({{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}}),
                 std::invalid_argument);
    EXPECT_EQ(NavMesh::triangleCount(), 0u);
}

TEST_F(NavMeshSampling, SurfacesAddTheirWorldTrianglesWhileActive) {
    Eng::Testing::EngineHarness harness;
    Eng::GameObject& area = Eng::GameObject::Create("area");
    area.transform().SetPosition({100, 0, 0});
    Eng::GameObject& ground = area.CreateChild("ground");
    ground.AddComponent<Eng::NavMeshSurface>(std::vector<Vec3>{{0, 0, 0}, {2, 0, 0}, {0, 0, 2}},
                                             std::vector<int>{0, 1, 2});
    ASSERT_EQ(NavMesh::triangleCount(), 1u);
    Eng::MeshPtr mesh = NavMeshTools::CalculateMesh();
    ASSERT_EQ(mesh->triangleCount(), 1u);
    // Vertex 1 is at x = 2 in the surface's own space, and the parent stands at x = 100, giving
    // 102.
    EXPECT_EQ(mesh->vertices()[1].position, Vec3(102, 0, 0));
    Vec3 p = NavMeshTools::GetRandomPointOnNavMesh();
    EXPECT_GE(p.x, 100.0f);
    // The surface sits on the child, so switching off or destroying the parent has to reach it
    // there.
    area.SetActive(false);
    EXPECT_EQ(NavMesh::triangleCount(), 0u);
    area.SetActive(true);
    EXPECT_EQ(NavMesh::triangleCount(), 1u);
    Eng::DestroyImmediate(area);
    EXPECT_EQ(NavMesh::triangleCount(), 0u);
}

}  // namespace
}  // namespace Vorn::Core
