// The navigation mesh: pieces of walkable ground and the nearest-point query over them.
#include "engine/physics/NavMesh.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Transform.h"

namespace Eng {

namespace {

// Holds the process's walkable ground as a list of pieces behind one mutex and answers
// nearest-point queries over all their triangles. A NavMeshSurface copies its local triangles,
// takes them to world space and adds them when enabled, then removes them by handle when disabled.
// Indices are validated before a piece is stored, so the queries can use them without range
// checks.
struct Piece {
    NavMesh::Handle handle;
    NavMeshTriangulation triangles;
};

// Handles count up from 1, so 0, which a surface holds while disabled, matches no piece.
struct Registry {
    std::mutex mutex;
    std::vector<Piece> pieces;
    NavMesh::Handle next = 1;
};

Registry& Get() {
    static Registry registry;
    return registry;
}

// Nearest point of triangle abc to p (Ericson, Real-Time Collision Detection, 5.1.5).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // The dot products place p against the triangle's corners and edges. Both at or below zero
    // here means that p lies behind corner a along both edges, so a is nearest.
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    Vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. With a (0, 0, 0), b (4, 0, 0), c (0, 0, 4) and p (1, 0, -2), d1 is 4, d3
    // is -12 and vc is -128, so the result is a + ab * 0.25, or (1, 0, 0).
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    Vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    float sum = va + vb + vc;
    if (!(sum > 0.0f)) return a;  // degenerate: a line or a point
    // Inside the face: v and w are the weights of b and c, and a has the rest.
    float v = vb / sum, w = vc / sum;
    return a + ab * v + ac * w;
}

void Validate(const NavMeshTriangulation& t) {
    if (t.indices.size() % 3 != 0) {
        throw std::invalid_argument("navigation mesh: " + std::to_string(t.indices.size()) +
                                    " indices do not make whole triangles");
    }
    for (int index : t.indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= t.vertices.size()) {
            throw std::invalid_argument("navigation mesh: index " + std::to_string(index) +
                                        " is outside the " + std::to_string(t.vertices.size()) +
                                        " vertices");
        }
    }
}

}  // namespace

NavMesh::Handle NavMesh::Add(NavMeshTriangulation piece) {
    // Checked before the lock is taken, so a bad piece throws with the registry unchanged.
    Validate(piece);
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    Handle handle = r.next++;
    r.pieces.push_back({handle, std::move(piece)});
    return handle;
}

void NavMesh::Remove(Handle handle) {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.pieces, [handle](const Piece& p) { return p.handle == handle; });
}

void NavMesh::Clear() {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    r.pieces.clear();
}

NavMeshTriangulation NavMesh::CalculateTriangulation() {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    NavMeshTriangulation all;
    for (const Piece& p : r.pieces) {
        // Taken before the vertices are appended, to shift the piece's indices: after a first
        // piece of 4 vertices, index 2 of the second becomes 6.
        int base = static_cast<int>(all.vertices.size());
        all.vertices.insert(all.vertices.end(), p.triangles.vertices.begin(),
                            p.triangles.vertices.end());
        for (int index : p.triangles.indices) all.indices.push_back(base + index);
    }
    return all;
}

std::size_t NavMesh::triangleCount() {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    std::size_t count = 0;
    for (const Piece& p : r.pieces) count += p.triangles.triangleCount();
    return count;
}

std::optional<Vec3> NavMesh::SamplePosition(const Vec3& point, float maxDistance) {
    Registry& r = Get();
    std::lock_guard lock(r.mutex);
    std::optional<Vec3> best;
    // A negative distance gives -1, which no squared distance can meet, so the result is empty.
    float bestSq = maxDistance >= 0.0f ? maxDistance * maxDistance : -1.0f;
    for (const Piece& p : r.pieces) {
        const auto& v = p.triangles.vertices;
        const auto& idx = p.triangles.indices;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            Vec3 q = ClosestOnTriangle(point, v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]);
            Vec3 d = q - point;
            float distSq = glm::dot(d, d);
            // The limit itself counts as in range, and on equal distances the triangle found first
            // stays.
            if (distSq <= bestSq && (!best || distSq < glm::dot(*best - point, *best - point))) {
                best = q;
            }
        }
    }
    return best;
}

NavMeshSurface::NavMeshSurface(std::vector<Vec3> vertices, std::vector<int> indices) {
    SetTriangles(std::move(vertices), std::move(indices));
}

void NavMeshSurface::SetTriangles(std::vector<Vec3> vertices, std::vector<int> indices) {
    NavMeshTriangulation t{std::move(vertices), std::move(indices)};
    // Validated before the assignment, so a throw leaves the former triangles in place.
    Validate(t);
    local_ = std::move(t);
}

void NavMeshSurface::OnEnable() {
    // Works on a copy: local_ stays in object space, ready to be transformed afresh at the next
    // enable.
    NavMeshTriangulation world = local_;
    for (Vec3& v : world.vertices) v = transform().TransformPoint(v);
    handle_ = NavMesh::Add(std::move(world));
}

void NavMeshSurface::OnDisable() {
    NavMesh::Remove(handle_);
    handle_ = 0;
}

}  // namespace Eng
