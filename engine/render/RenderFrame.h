// What one frame draws, gathered from the scene and handed to the render device: cameras,
// the light and the sky, instanced mesh batches, crowd units, blob shadows, glowing panels,
// particles, world-space text and the UI overlay.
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
    Vec3 forward{0.0f, 0.0f, 1.0f};  // unit length, in the world
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool clear = true;
};

struct DirectionalLight {
    Vec3 direction{0.3f, -1.0f, 0.4f};  // where the light travels, need not be normalised
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    Color ambient{0.45f, 0.45f, 0.5f, 1.0f};
};

// The sky and the distance fog of the world pass. The sky is a vertical gradient from
// `horizon` (at and below the horizon) to `zenith` (straight up); the fog blends what lies
// between `fogStart` and `fogEnd` from the camera into `horizon`, so the ground's far edge
// melts into the sky. Not `enabled`: the camera's clear colour and no fog.
struct AtmosphereView {
    bool enabled = false;
    Color zenith{0.30f, 0.60f, 0.95f, 1.0f};
    Color horizon{0.80f, 0.90f, 0.98f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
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

// A crowd unit: the rows of its 3 x 4 model matrix (gait and lean already applied) and its
// colour. Smaller than a MeshInstance because crowds are the bulk of every frame's upload.
struct UnitInstance {
    Vec4 rows[3]{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    Vec4 color{1.0f};
};

struct UnitBatch {
    MeshPtr mesh;
    std::vector<UnitInstance> instances;
};

// A soft round shadow on the ground: an ellipse centred at `centre` (its y the ground's
// height), `halfSize` along its own x and z, turned by `yaw` (cos, sin), darkening by `opacity`
// at its middle and fading to nothing at its rim.
struct BlobShadowInstance {
    Vec4 centreOpacity{0.0f, 0.0f, 0.0f, 0.35f};  // xyz centre, w opacity
    Vec4 sizeYaw{0.3f, 0.3f, 1.0f, 0.0f};          // half width, half depth, cos yaw, sin yaw
};

// A translucent panel with a bright rim (gate panels): a quad of `model`'s x and y axes (a unit
// quad scaled to the panel's size), `fill` over its face, `rim` in a band along its edges;
// `glow` brightens the face (pulses), `flash` washes it all towards white.
struct PanelInstance {
    Mat4 model{1.0f};
    Vec4 fill{1.0f};
    Vec4 rim{1.0f};
    Vec4 params{0.0f};  // x, w: rim width as a fraction of the width, of the height; y: glow; z: flash
};

struct ParticleInstance {
    Vec3 position{0.0f};
    float size = 0.1f;
    Vec4 color{1.0f};
};

// Vertices of textured triangles (UI images, glyphs): three per triangle. `dilate` grows a
// distance-field glyph outwards by that much of the field (0 draws the glyph itself), which is
// how outlines are drawn: the dilated glyph in the outline colour, then the glyph on top.
struct QuadVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
    float dilate = 0.0f;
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
                 const Vec4& color, float dilate = 0.0f);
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
    AtmosphereView atmosphere;
    std::vector<MeshBatch> opaque;
    // Crowd units, opaque, drawn with the opaque meshes.
    std::vector<UnitBatch> units;
    // Drawn over the opaque world, before anything translucent, in one instanced call.
    std::vector<BlobShadowInstance> shadows;
    // Drawn after the opaque ones, farthest first, without writing depth.
    std::vector<MeshBatch> transparent;
    // Drawn after the translucent meshes, farthest first, both faces.
    std::vector<PanelInstance> panels;
    std::vector<ParticleInstance> particles;
    // World-space quads (labels), drawn last in the world with depth test and no depth write.
    std::vector<QuadBatch> worldQuads;
    // Screen-space quads in pixels (origin bottom-left, y up), drawn over everything.
    std::vector<QuadBatch> overlay;
};

}  // namespace Eng
