// Triangle meshes: vertex data on the CPU, uploaded to the GPU by the renderer on first use.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Eng {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
};

// A mesh is shared (std::shared_ptr) by every renderer that draws it; instanced drawing
// groups objects by mesh identity. Changing the data bumps `version()` so the GPU copy is
// refreshed before the next draw.
class Mesh {
public:
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    const std::string& name() const { return name_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    // Axis-aligned bounds in the mesh's own space.
    const Vec3& boundsMin() const { return boundsMin_; }
    const Vec3& boundsMax() const { return boundsMax_; }
    // Unique per mesh for the run (GPU caches key on it, never on the address).
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    // Throws std::invalid_argument when an index points past the vertices or the index count
    // is not a multiple of three.
    void SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

private:
    void Validate() const;

    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Vec3 boundsMin_{0.0f};
    Vec3 boundsMax_{0.0f};
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace Eng
