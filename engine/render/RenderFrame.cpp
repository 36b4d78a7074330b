// Quad batching.
#include "engine/render/RenderFrame.h"

namespace Eng {

// Adding quads or triangles appends plain vertices to the last batch in the caller's list, or to a
// new one when texture or mode differs. Earlier batches are not searched, so textures A, A, B, A
// give three batches. The returned reference holds only until the list grows again.
QuadBatch& QuadBuilder::BatchFor(const TexturePtr& texture, bool distanceField) {
    if (out_.empty() || out_.back().texture != texture || out_.back().distanceField != distanceField) {
        out_.push_back({texture, distanceField, {}});
    }
    return out_.back();
}

void QuadBuilder::AddQuad(const TexturePtr& texture, bool distanceField, const Vec3 corners[4],
                          const Vec4& uv, const Vec4& color, float dilate) {
    QuadBatch& b = BatchFor(texture, distanceField);
    // Texture rows run top to bottom, so the bottom corners take the larger v, uv.w.
    const QuadVertex v0{corners[0], {uv.x, uv.w}, color, dilate};
    const QuadVertex v1{corners[1], {uv.z, uv.w}, color, dilate};
    const QuadVertex v2{corners[2], {uv.z, uv.y}, color, dilate};
    const QuadVertex v3{corners[3], {uv.x, uv.y}, color, dilate};
    // Without an index buffer, the corners on the shared diagonal, v0 and v2, are stored twice.
    b.vertices.insert(b.vertices.end(), {v0, v1, v2, v0, v2, v3});
}

void QuadBuilder::AddTriangle(const TexturePtr& texture, bool distanceField, const QuadVertex& a,
                              const QuadVertex& b, const QuadVertex& c) {
    QuadBatch& batch = BatchFor(texture, distanceField);
    batch.vertices.insert(batch.vertices.end(), {a, b, c});
}

}  // namespace Eng
