// Draws a mesh at its object's transform in one colour, lit by the scene's light.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace Eng {

// Renderers that share a mesh are drawn together in one instanced draw call, whatever
// their colours. A colour with alpha below 1 draws translucent: such renderers are sorted
// back to front after the opaque ones and do not hide what lies behind them.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr mesh, Color color = Color::White())
        : mesh_(std::move(mesh)), color_(color) {}
    ~MeshRenderer() override;

    const MeshPtr& mesh() const { return mesh_; }
    void SetMesh(MeshPtr mesh) { mesh_ = std::move(mesh); }
    Color color() const { return color_; }
    void SetColor(const Color& value) { color_ = value; }

    // Every active and enabled renderer, in no particular order. The pointers are valid until
    // the scene tree changes; do not keep them.
    static const std::vector<MeshRenderer*>& live();

    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr mesh_;
    Color color_ = Color::White();
    LiveList<MeshRenderer> liveEntry_;
};

}  // namespace Eng
