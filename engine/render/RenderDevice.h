// Draws a RenderFrame with OpenGL ES 3.0: GPU copies of meshes and textures, instanced mesh
// batches, particles, and textured triangles for text and UI.
#pragma once

#include "engine/render/Framebuffer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderProgram.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Eng {

// Needs a current GL ES 3.0 context for its whole life, on the thread that owns the context.
// It keeps one GPU copy per mesh and texture (refreshed when their version changes) and frees
// copies whose mesh or texture nobody holds any more.
class RenderDevice {
public:
    // Compiles the programs; throws GlError when the context cannot run them.
    RenderDevice();
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // Draws into the bound framebuffer, whose size must be frame.width x frame.height. With a
    // worldScale below 1 the world goes into an offscreen target of the scaled size (kept
    // between frames while the size holds, freed once the scale is 1 again) and is stretched
    // over the bound framebuffer before the overlay is drawn at full size; the bound
    // framebuffer is bound again afterwards.
    // NOTE: blending keeps the target's alpha at 1 (a translucent object must not make the
    // picture translucent), so screenshots and web canvases stay opaque.
    void Render(const RenderFrame& frame);

    // Which of the frame's looks are drawn (the sky and fog, the shadows); multisampling is
    // the Renderer's business.
    void SetSettings(const RenderSettings& settings) { settings_ = settings; }

    struct Stats {
        int drawCalls = 0;
        std::size_t triangles = 0;
        std::size_t instances = 0;
        std::size_t uploadedBytes = 0;  // per-frame instance and vertex data sent to the GPU
        int worldWidth = 0;             // the pixels the world was drawn with
        int worldHeight = 0;
    };
    const Stats& lastStats() const { return stats_; }

    // GL_VERSION and GL_RENDERER of the current context, for logs.
    static std::string DescribeContext();

private:
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        std::uint64_t version = 0;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        std::weak_ptr<Texture> owner;
        std::uint64_t version = 0;
        GLuint handle = 0;
    };

    GpuMesh& Prepare(const MeshPtr& mesh);
    GLuint TextureHandle(const TexturePtr& texture);
    void BindInstances(GLuint buffer, std::size_t firstInstance);
    void DrawWorld(const RenderFrame& frame, const CameraView& camera);
    void DrawMeshes(const std::vector<MeshBatch>& batches, GLuint buffer, std::size_t& cursor);
    void DrawSky(const RenderFrame& frame, const CameraView& camera);
    void DrawUnits(const RenderFrame& frame);
    void DrawShadows(const RenderFrame& frame);
    void DrawPanels(const RenderFrame& frame, const CameraView& camera);
    // The fog uniforms of a world program for this camera (off when the atmosphere is).
    void SetFog(ShaderProgram& program, const RenderFrame& frame, const CameraView& camera, bool enabled);
    void SetLight(ShaderProgram& program, const RenderFrame& frame);
    void DrawParticles(const RenderFrame& frame, const CameraView& camera);
    void DrawQuads(const std::vector<QuadBatch>& batches, const Mat4& matrix);
    void Sweep();

    std::unique_ptr<ShaderProgram> lit_, unit_, sky_, shadow_, panel_, particle_, quad_;
    std::unique_ptr<Framebuffer> worldTarget_;  // only while the world is drawn scaled
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::uint64_t, GpuTexture> textures_;
    GLuint whiteTexture_ = 0;
    GLuint opaqueInstances_ = 0, transparentInstances_ = 0;
    GLuint particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0;
    GLuint unitInstances_ = 0;
    GLuint skyVao_ = 0;
    GLuint shadowVao_ = 0, shadowCorners_ = 0, shadowInstances_ = 0;
    GLuint panelVao_ = 0, panelCorners_ = 0, panelInstances_ = 0;
    RenderSettings settings_;
    std::vector<MeshInstance> staging_;
    std::vector<UnitInstance> unitStaging_;
    std::vector<PanelInstance> panelStaging_;
    std::vector<MeshBatch> sortedTransparent_;
    std::vector<QuadVertex> quadStaging_;
    Stats stats_;
    int framesSinceSweep_ = 0;
};

}  // namespace Eng
