// Draws a mesh at its object's transform in one colour, lit by the scene's light.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/render/Mesh.h"

#include <vector>

namespace Eng {

// A hop the renderer adds when it draws: the mesh is lifted by
// height x |sin(pi x (t / period + phase))|, t the scaled game time, so it touches the ground
// every `period` seconds; `phase` (in periods) keeps neighbours out of step. It exists only in
// the drawn picture: the transform never moves, and nothing is computed for it between
// frames (a headless run that does not draw pays nothing). A height of 0 is no hop.
struct MeshBob {
    float height = 0.0f;
    float period = 0.5f;
    float phase = 0.0f;
};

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
    const MeshBob& bob() const { return bob_; }
    void SetBob(const MeshBob& value) { bob_ = value; }
    // The lift of the bob at game time `time` (0 without a bob).
    float BobOffset(double time) const;

    // Every active and enabled renderer, in no particular order. The pointers are valid until
    // the scene tree changes; do not keep them.
    static const std::vector<MeshRenderer*>& live();

    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr mesh_;
    Color color_ = Color::White();
    MeshBob bob_;
    LiveList<MeshRenderer> liveEntry_;
};

}  // namespace Eng
