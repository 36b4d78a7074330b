// Mesh data and its validation.
#include "engine/render/Mesh.h"

#include <atomic>
#include <stdexcept>

namespace Eng {

namespace {
// Holds a mesh's triangles, checks their indices and derives the bounds. The constructor takes an
// id from this atomic counter, then goes through SetData, the same path later changes use.
std::atomic<std::uint64_t> nextMeshId{1};
}

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)), id_(nextMeshId.fetch_add(1)) {
    SetData(std::move(vertices), std::move(indices));
}

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Validate();
    // Starts from the first vertex, not from zero: x values 3 and 5 give bounds 3 to 5, not 0 to
    // 5. An empty mesh gets zero bounds.
    boundsMin_ = boundsMax_ = vertices_.empty() ? Vec3(0.0f) : vertices_.front().position;
    for (const Vertex& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
    // The constructor's own call counts too, so a new mesh starts at version 2.
    ++version_;
}

void Mesh::Validate() const {
    if (indices_.size() % 3 != 0) {
        throw std::invalid_argument("Mesh " + name_ + ": index count " +
                                    std::to_string(indices_.size()) + " is not a multiple of 3");
    }
    for (std::uint32_t i : indices_) {
        if (i >= vertices_.size()) {
            throw std::invalid_argument("Mesh " + name_ + ": index " + std::to_string(i) +
                                        " is past its " + std::to_string(vertices_.size()) +
                                        " vertices");
        }
    }
}

}  // namespace Eng
