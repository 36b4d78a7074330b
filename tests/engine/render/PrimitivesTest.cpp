// Shapes: valid indices, outward winding and normals, triangle budgets, bad sizes refused.
#include "engine/render/Primitives.h"

#include <functional>

#include <gtest/gtest.h>

namespace Eng {
namespace {

// Checks generated meshes for triangle counts, winding, normals, texture coordinates and extents,
// and that bad sizes or indices throw. Each table row pairs a builder with the triangle count it
// must give, and the parameterised test runs once per row. Builders are stored as functions, so a
// mesh is made inside the test that checks it, not while the table is initialised. The plain tests
// cover single shapes, Mesh's own checks and the sharing of built-in shapes.
struct ShapeCase {
    const char* name;
    std::function<MeshPtr()> make;
    std::size_t triangles;
};

// The plane's 4 by 4 cells give 16 * 2 = 32. The sphere has 16 triangles at each pole and 16 * 2
// in each of the 10 bands between, 352 in all.
const ShapeCase kShapes[] = {
    {"plane", [] { return Primitives::Plane(2, 3, 4); }, 32},
    {"box", [] { return Primitives::Box({1, 2, 3}); }, 12},
    {"sphere", [] { return Primitives::Sphere(0.5f, 16, 12); }, 16 * 2 + 16 * 2 * 10},
    {"capsule", [] { return Primitives::Capsule(0.2f, 0.6f); }, 96},
    {"quad", [] { return Primitives::Quad(1, 2); }, 2},
};

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, TrianglesFaceOutwardWithUnitNormals) {
    const MeshPtr mesh = GetParam().make();
    ASSERT_EQ(mesh->triangleCount(), GetParam().triangles);
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
        // Its length is twice the triangle's area, so zero means the corners coincide or lie on
        // one line.
        const Vec3 faceNormal = glm::cross(b - a, c - a);
        ASSERT_GT(glm::length(faceNormal), 0.0f) << "degenerate triangle " << t / 3;
        // Every shape is convex or flat around its origin: the winding normal agrees with
        // the vertex normals and points away from the centre.
        const Vec3 vertexNormal = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
        EXPECT_GT(glm::dot(faceNormal, vertexNormal), 0.0f) << "triangle " << t / 3;
    }
    for (const Vertex& vertex : v) {
        EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        EXPECT_TRUE(vertex.uv.x >= 0 && vertex.uv.x <= 1 && vertex.uv.y >= 0 && vertex.uv.y <= 1);
    }
}

// Row names become test names, so they must stay unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(All, Shapes, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Primitives, CapsuleSpansItsHeightAndRadius) {
    const MeshPtr m = Primitives::Capsule(0.2f, 0.6f);
    // The height includes the round caps and is centred on the origin: 0.6 spans -0.3 to 0.3.
    EXPECT_NEAR(m->boundsMin().y, -0.3f, 1e-5f);
    EXPECT_NEAR(m->boundsMax().y, 0.3f, 1e-5f);
    EXPECT_NEAR(m->boundsMax().x, 0.2f, 1e-5f);
    EXPECT_NEAR(m->boundsMin().z, -0.2f, 1e-2f);
}

TEST(Primitives, QuadFacesTowardsMinusZ) {
    const MeshPtr m = Primitives::Quad(1, 1);
    const auto& v = m->vertices();
    const auto& i = m->indices();
    const Vec3 n = glm::cross(v[i[1]].position - v[i[0]].position, v[i[2]].position - v[i[0]].position);
    EXPECT_LT(n.z, 0.0f);
}

TEST(Primitives, RefusesImpossibleSizes) {
    // Two caps of radius 0.5 need a height of 1.0, more than the 0.6 given.
    EXPECT_THROW(Primitives::Capsule(0.5f, 0.6f), std::invalid_argument);
    EXPECT_THROW(Primitives::Box({1, 0, 1}), std::invalid_argument);
    EXPECT_THROW(Primitives::Plane(1, 1, 0), std::invalid_argument);
    EXPECT_THROW(Primitives::Sphere(1, 2, 2), std::invalid_argument);
}

TEST(Mesh, RefusesIndicesPastItsVertices) {
    std::vector<Vertex> verts(3);
    // Three vertices allow indices 0 to 2; the next case has too few indices for a triangle.
    EXPECT_THROW(Mesh("bad", verts, {0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(Mesh("bad", verts, {0, 1}), std::invalid_argument);
    Mesh ok("ok", verts, {0, 1, 2});
    const auto before = ok.version();
    ok.SetData(verts, {2, 1, 0});
    EXPECT_GT(ok.version(), before);
}

TEST(Primitives, SharedShapesAreMadeOnce) {
    EXPECT_EQ(Primitives::Get(PrimitiveType::Capsule), Primitives::Get(PrimitiveType::Capsule));
    EXPECT_NE(Primitives::Get(PrimitiveType::Box)->id(), Primitives::Get(PrimitiveType::Sphere)->id());
}

}  // namespace
}  // namespace Eng
