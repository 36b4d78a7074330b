// Mesh generation for the basic shapes.
#include "engine/render/Primitives.h"

#include <array>
#include <mutex>
#include <numbers>
#include <stdexcept>

namespace Eng::Primitives {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint32_t Index(std::size_t i) { return static_cast<std::uint32_t>(i); }

// Two triangles a-b-c and a-c-d of a quad whose corners run counter-clockwise seen from
// outside in a right-handed reading (so (b-a)x(c-a) is the outward normal).
void AddQuad(std::vector<std::uint32_t>& idx, std::uint32_t a, std::uint32_t b, std::uint32_t c,
             std::uint32_t d) {
    idx.insert(idx.end(), {a, b, c, a, c, d});
}

// Rings of latitude from the top pole (v = 0) to the bottom pole, each with segments + 1
// vertices (the seam is doubled so uv wraps). `ringY` and `ringRadius` give each ring's height
// and radius; `ringNormal` its normal's (y, radial) pair.
struct Lathe {
    std::vector<float> y, radius, normalY, normalR;
};

MeshPtr BuildLathe(const std::string& name, const Lathe& lathe, int segments) {
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    const std::size_t rings = lathe.y.size();
    for (std::size_t r = 0; r < rings; ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            Vertex v;
            v.position = {lathe.radius[r] * ca, lathe.y[r], lathe.radius[r] * sa};
            v.normal = glm::normalize(Vec3(lathe.normalR[r] * ca, lathe.normalY[r], lathe.normalR[r] * sa));
            v.uv = {static_cast<float>(s) / static_cast<float>(segments),
                    static_cast<float>(r) / static_cast<float>(rings - 1)};
            verts.push_back(v);
        }
    }
    const std::size_t stride = static_cast<std::size_t>(segments) + 1;
    for (std::size_t r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = Index(r * stride + s), b = Index(r * stride + s + 1);
            const std::uint32_t c = Index((r + 1) * stride + s + 1), d = Index((r + 1) * stride + s);
            // Degenerate triangles at the poles are left out.
            if (lathe.radius[r] > 0.0f) idx.insert(idx.end(), {a, b, d});
            if (lathe.radius[r + 1] > 0.0f) idx.insert(idx.end(), {b, c, d});
        }
    }
    return std::make_shared<Mesh>(name, std::move(verts), std::move(idx));
}

void RequirePositive(float value, const char* what) {
    if (!(value > 0.0f)) throw std::invalid_argument(std::string(what) + " must be positive");
}

}  // namespace

MeshPtr Plane(float width, float depth, int subdivisions) {
    RequirePositive(width, "Plane width");
    RequirePositive(depth, "Plane depth");
    if (subdivisions < 1) throw std::invalid_argument("Plane subdivisions must be at least 1");
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    const int n = subdivisions;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n;
            verts.push_back({{(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v}});
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::uint32_t a = Index(j * (n + 1) + i), b = a + 1;
            const std::uint32_t d = Index((j + 1) * (n + 1) + i), c = d + 1;
            // Facing +Y: a (x-, z-) -> d (x-, z+) -> c (x+, z+) is counter-clockwise from above.
            AddQuad(idx, a, d, c, b);
        }
    }
    return std::make_shared<Mesh>("Plane", std::move(verts), std::move(idx));
}

MeshPtr Box(const Vec3& size) {
    RequirePositive(size.x, "Box width");
    RequirePositive(size.y, "Box height");
    RequirePositive(size.z, "Box depth");
    const Vec3 h = size * 0.5f;
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    // Each face: outward normal n and two tangents u, v with u x v = n.
    const std::array<std::array<Vec3, 3>, 6> faces = {{
        {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
        {Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
        {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)},
        {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
        {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
        {Vec3(0, 0, -1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},
    }};
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const auto base = Index(verts.size());
        const std::array<Vec2, 4> corners = {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)};
        for (const Vec2& c : corners) {
            verts.push_back({(n + u * c.x + v * c.y) * h, n, (c + 1.0f) * 0.5f});
        }
        AddQuad(idx, base, base + 1, base + 2, base + 3);
    }
    return std::make_shared<Mesh>("Box", std::move(verts), std::move(idx));
}

MeshPtr Sphere(float radius, int segments, int rings) {
    RequirePositive(radius, "Sphere radius");
    if (segments < 3 || rings < 2) throw std::invalid_argument("Sphere needs 3 segments and 2 rings");
    Lathe l;
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / rings;  // 0 at the top pole
        const float y = std::cos(phi), rad = (r == 0 || r == rings) ? 0.0f : std::sin(phi);
        l.y.push_back(y * radius);
        l.radius.push_back(rad * radius);
        l.normalY.push_back(y);
        l.normalR.push_back(rad);
    }
    return BuildLathe("Sphere", l, segments);
}

MeshPtr Capsule(float radius, float height, int segments, int capRings) {
    RequirePositive(radius, "Capsule radius");
    if (height < 2.0f * radius) throw std::invalid_argument("Capsule height must be at least twice its radius");
    if (segments < 3 || capRings < 1) throw std::invalid_argument("Capsule needs 3 segments and 1 cap ring");
    const float half = height * 0.5f - radius;  // half the straight part
    Lathe l;
    // Top cap from the pole down to the equator, then the bottom cap from its equator down.
    for (int r = 0; r <= capRings; ++r) {
        const float phi = 0.5f * kPi * static_cast<float>(r) / capRings;
        const float y = std::cos(phi), rad = r == 0 ? 0.0f : std::sin(phi);
        l.y.push_back(half + y * radius);
        l.radius.push_back(rad * radius);
        l.normalY.push_back(y);
        l.normalR.push_back(rad);
    }
    for (int r = 0; r <= capRings; ++r) {
        const float phi = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / capRings;
        const float y = std::cos(phi), rad = r == capRings ? 0.0f : std::sin(phi);
        l.y.push_back(-half + y * radius);
        l.radius.push_back(rad * radius);
        l.normalY.push_back(r == 0 ? 0.0f : y);
        l.normalR.push_back(rad);
    }
    return BuildLathe("Capsule", l, segments);
}

MeshPtr Quad(float width, float height) {
    RequirePositive(width, "Quad width");
    RequirePositive(height, "Quad height");
    const float w = width * 0.5f, h = height * 0.5f;
    std::vector<Vertex> verts = {
        {{-w, -h, 0}, {0, 0, -1}, {0, 0}},
        {{w, -h, 0}, {0, 0, -1}, {1, 0}},
        {{w, h, 0}, {0, 0, -1}, {1, 1}},
        {{-w, h, 0}, {0, 0, -1}, {0, 1}},
    };
    // Facing -Z: (b-a) x (c-a) must point to -Z, so the corners run a, d, c, b.
    std::vector<std::uint32_t> idx = {0, 3, 2, 0, 2, 1};
    return std::make_shared<Mesh>("Quad", std::move(verts), std::move(idx));
}

MeshPtr UnitBody(float radius, float height) {
    const MeshPtr capsule = Capsule(radius, height, 8, 3);
    // Wider than deep and a little low: a body that reads as a character from behind and
    // above, where a plain capsule reads as a pill.
    const Vec3 squash(1.12f, 0.9f, 0.92f);
    std::vector<Vertex> verts = capsule->vertices();
    for (Vertex& v : verts) {
        v.position = v.position * squash + Vec3(0.0f, height * 0.5f * squash.y, 0.0f);
        v.normal = glm::normalize(v.normal / squash);
    }
    std::vector<std::uint32_t> idx = capsule->indices();
    return std::make_shared<Mesh>("UnitBody", std::move(verts), std::move(idx));
}

const MeshPtr& UnitBody() {
    static const MeshPtr shared = UnitBody(0.2f, 0.6f);
    return shared;
}

MeshPtr Merge(const std::string& name, const std::vector<std::pair<MeshPtr, Mat4>>& parts) {
    std::vector<Vertex> verts;
    std::vector<std::uint32_t> idx;
    for (const auto& [mesh, m] : parts) {
        if (!mesh) continue;
        const auto base = Index(verts.size());
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        for (Vertex v : mesh->vertices()) {
            v.position = Vec3(m * Vec4(v.position, 1.0f));
            v.normal = glm::normalize(normalMatrix * v.normal);
            verts.push_back(v);
        }
        for (std::uint32_t i : mesh->indices()) idx.push_back(base + i);
    }
    return std::make_shared<Mesh>(name, std::move(verts), std::move(idx));
}

MeshPtr Get(PrimitiveType type) {
    static std::once_flag once;
    static std::array<MeshPtr, 5> shared;
    std::call_once(once, [] {
        shared[static_cast<int>(PrimitiveType::Plane)] = Plane(1, 1);
        shared[static_cast<int>(PrimitiveType::Box)] = Box(Vec3(1));
        shared[static_cast<int>(PrimitiveType::Sphere)] = Sphere(0.5f);
        shared[static_cast<int>(PrimitiveType::Capsule)] = Capsule(0.5f, 2.0f);
        shared[static_cast<int>(PrimitiveType::Quad)] = Quad(1, 1);
    });
    return shared[static_cast<int>(type)];
}

}  // namespace Eng::Primitives
