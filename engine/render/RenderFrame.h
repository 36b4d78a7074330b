// What one frame draws, gathered from the scene and handed to the render device: cameras,
// the light, instanced mesh batches, particles, world-space text and the UI overlay.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <vector>

namespace Eng {

// A camera as the device needs it. `view` is the GL view matrix (looking along -Z), already
// converted from the engine's left-handed world.
struct CameraView {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool clear = true;
};

struct DirectionalLight {
    Vec3 direction{0.3f, -1.0f, 0.4f};  // where the light travels, need not be normalised
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
};

// Per-object data of an instanced draw; laid out as the shader's per-instance attributes.
struct MeshInstance {
    Mat4 model{1.0f};
    Vec4 color{1.0f};
};

// Every opaque object sharing one mesh: one draw call however many instances.
struct MeshBatch {
    MeshPtr mesh;
    std::vector<MeshInstance> instances;
};

struct ParticleInstance {
    Vec3 position{0.0f};
    float size = 0.1f;
    Vec4 color{1.0f};
};

// Vertices of textured triangles (UI images, glyphs): three per triangle.
struct QuadVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

// Triangles sharing one texture and mode, drawn in order. A null texture is plain white.
struct QuadBatch {
    TexturePtr texture;
    bool distanceField = false;  // alpha holds a distance field (text)
    std::vector<QuadVertex> vertices;
};

// Collects quads into batches, starting a new batch only when the texture or mode changes, so
// the order of what was added is kept.
class QuadBuilder {
public:
    explicit QuadBuilder(std::vector<QuadBatch>& out) : out_(out) {}
    // Corners counter-clockwise from bottom-left; uv (u0, v0) top-left, (u1, v1) bottom-right
    // of the texture (its rows run top to bottom).
    void AddQuad(const TexturePtr& texture, bool distanceField, const Vec3 corners[4], const Vec4& uv,
                 const Vec4& color);
    void AddTriangle(const TexturePtr& texture, bool distanceField, const QuadVertex& a,
                     const QuadVertex& b, const QuadVertex& c);

private:
    QuadBatch& BatchFor(const TexturePtr& texture, bool distanceField);
    std::vector<QuadBatch>& out_;
};

struct RenderFrame {
    int width = 0;
    int height = 0;
    // The world (everything but the overlay) is drawn at this fraction of width x height and
    // stretched over the target; 1 draws it straight into the target.
    float worldScale = 1.0f;
    // In drawing order; the first clears. With none, the frame is cleared to `emptyColor`.
    std::vector<CameraView> cameras;
    Color emptyColor{0.0f, 0.0f, 0.0f, 1.0f};
    DirectionalLight light;
    std::vector<MeshBatch> opaque;
    // Drawn after the opaque ones, farthest first, without writing depth.
    std::vector<MeshBatch> transparent;
    std::vector<ParticleInstance> particles;
    // World-space quads (labels), drawn last in the world with depth test and no depth write.
    std::vector<QuadBatch> worldQuads;
    // Screen-space quads in pixels (origin bottom-left, y up), drawn over everything.
    std::vector<QuadBatch> overlay;
};

}  // namespace Eng
