// The GL side of drawing a frame.
#include "engine/render/RenderDevice.h"

#include "engine/render/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cmath>
#include <iterator>
#include <numbers>

namespace Eng {

namespace {

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// With a buffer bound, glVertexAttribPointer takes its pointer argument as a byte offset into that
// buffer, hence the cast from a number.
void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

constexpr int kShadowVertices = 18;  // an octagon's six triangles

// A vertex array of triangles' 2D corners at location 0, then `vec4s` per-instance
// vec4 attributes at locations 1, 2... read one after the other from records of `stride` bytes
// in `instances` (filled per frame).
template <std::size_t N>
void MakeCornerArray(GLuint& vao, GLuint& cornerBuffer, GLuint& instances, const float (&corners)[N], GLuint vec4s,
                     std::size_t stride) {
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &cornerBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &instances);
    // Each glVertexAttribPointer call records the buffer bound at that moment. Location 0
    // therefore keeps reading the corners while the later locations read this buffer, and
    // per-frame glBufferData calls need not set the pointers again.
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (GLuint a = 1; a <= vec4s; ++a) {
        glEnableVertexAttribArray(a);
        // The vec4s must lie at the start of the record without gaps: location 1 reads from byte
        // 0, location 2 from byte 16, location 3 from byte 32.
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), Offset((a - 1) * sizeof(Vec4)));
        glVertexAttribDivisor(a, 1);
    }
}

}  // namespace

// Needs a current GL context, as does everything else in this class. The vertex arrays made here
// fix which buffer feeds which location; the draw methods then only refill the instance and quad
// buffers.
RenderDevice::RenderDevice() {
    lit_ = std::make_unique<ShaderProgram>("lit", Shaders::kLitVertex, Shaders::kLitFragment);
    unit_ = std::make_unique<ShaderProgram>("unit", Shaders::kUnitVertex, Shaders::kUnitFragment);
    sky_ = std::make_unique<ShaderProgram>("sky", Shaders::kSkyVertex, Shaders::kSkyFragment);
    shadow_ = std::make_unique<ShaderProgram>("shadow", Shaders::kShadowVertex, Shaders::kShadowFragment);
    panel_ = std::make_unique<ShaderProgram>("panel", Shaders::kPanelVertex, Shaders::kPanelFragment);
    particle_ = std::make_unique<ShaderProgram>("particle", Shaders::kParticleVertex, Shaders::kParticleFragment);
    quad_ = std::make_unique<ShaderProgram>("quad", Shaders::kQuadVertex, Shaders::kQuadFragment);

    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minification filter expects mipmaps, and with only level 0 uploaded the texture
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &opaqueInstances_);
    glGenBuffers(1, &transparentInstances_);
    glGenBuffers(1, &unitInstances_);

    // The sky's triangle comes from gl_VertexID alone; WebGL2 still wants a vertex array bound.
    glGenVertexArrays(1, &skyVao_);

    // Shadows: an octagon around the unit circle in six triangles (a square would shade a
    // fifth more pixels that are all but clear, and a crowd's shadows are most of its pixels),
    // then per instance centre/opacity and size/yaw.
    float octagon[kShadowVertices * 2];
    {
        // The distance from the centre to an edge is r x cos(22.5 degrees), so r = 1 / 0.924 =
        // 1.082 puts the edges exactly at distance 1.
        const float r = 1.0f / std::cos(std::numbers::pi_v<float> / 8.0f);  // the circle fits inside
        Vec2 p[8];
        for (int i = 0; i < 8; ++i) {
            const float a = std::numbers::pi_v<float> * (0.125f + 0.25f * static_cast<float>(i));
            p[i] = {r * std::cos(a), r * std::sin(a)};
        }
        // A fan around p[0]: t = 0 gives corners 0, 1, 2 and t = 5 gives 0, 6, 7, which makes 6 x
        // 3 = 18 vertices, the count in kShadowVertices.
        for (int t = 0; t < 6; ++t) {
            const Vec2 corners[3] = {p[0], p[t + 1], p[t + 2]};
            for (int c = 0; c < 3; ++c) {
                octagon[(t * 3 + c) * 2] = corners[c].x;
                octagon[(t * 3 + c) * 2 + 1] = corners[c].y;
            }
        }
    }
    MakeCornerArray(shadowVao_, shadowCorners_, shadowInstances_, octagon, 2, sizeof(BlobShadowInstance));
    // Panels: the unit quad's corners, then per instance the model matrix, fill, rim and
    // parameters.
    const float unitCorners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    MakeCornerArray(panelVao_, panelCorners_, panelInstances_, unitCorners, 7, sizeof(PanelInstance));
    // Particles: the unit quad's corners, then per-instance centre/size and colour.
    MakeCornerArray(particleVao_, particleCorners_, particleInstances_, unitCorners, 2, sizeof(ParticleInstance));

    // World and overlay quads arrive as finished vertices rather than instances, so this array has
    // no divisors and a single interleaved buffer, refilled by each DrawQuads call that has
    // vertices.
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), Offset(offsetof(QuadVertex, dilate)));
    glBindVertexArray(0);
    CheckGl("RenderDevice setup");
}

// The context must still be current here. Cached meshes and textures are deleted whether or not
// their owners are alive; whiteTexture_ is not in textures_ and goes separately.
RenderDevice::~RenderDevice() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.handle);
    glDeleteTextures(1, &whiteTexture_);
    const GLuint buffers[] = {opaqueInstances_, transparentInstances_, particleCorners_, particleInstances_,
                              quadVbo_,          unitInstances_,        shadowCorners_,   shadowInstances_,
                              panelCorners_,     panelInstances_};
    glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
    const GLuint arrays[] = {particleVao_, quadVao_, skyVao_, shadowVao_, panelVao_};
    glDeleteVertexArrays(static_cast<GLsizei>(std::size(arrays)), arrays);
}

std::string RenderDevice::DescribeContext() {
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString returns null on an error, and building a std::string from null is undefined
        // behaviour.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

// Returns the GPU copy of a mesh, uploading it on first use and again whenever its version has
// changed. The vertex array is bound only on the uploading path, so callers bind it themselves
// before drawing.
RenderDevice::GpuMesh& RenderDevice::Prepare(const MeshPtr& mesh) {
    GpuMesh& gpu = meshes_[mesh->id()];
    if (gpu.vao != 0 && gpu.version == mesh->version()) return gpu;
    if (gpu.vao == 0) {
        // The cache only watches the mesh and does not keep it alive; Sweep tests this to find
        // entries to delete.
        gpu.owner = mesh;
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
        // Locations 3 to 7 carry per-instance data. Their pointers are left unset here because
        // they depend on where a batch starts in the shared instance buffer; BindInstances or
        // DrawUnits sets them before each draw.
        for (GLuint a = 3; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        // The index buffer binding is part of the vertex array's state, so binding it once here is
        // enough for later draws.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    } else {
        // Binding the vertex array also brings back its index buffer. Without this the index
        // upload below would go into whichever mesh's array was bound last.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex)),
                 mesh->vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(std::uint32_t)),
                 mesh->indices().data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh->indices().size());
    gpu.version = mesh->version();
    return gpu;
}

// Returns a usable handle in every case: the white pixel for a null texture or an empty bitmap,
// otherwise the cached copy, uploaded again when the version differs. An upload leaves the texture
// bound to the active unit.
GLuint RenderDevice::TextureHandle(const TexturePtr& texture) {
    if (!texture || texture->bitmap().empty()) return whiteTexture_;
    GpuTexture& gpu = textures_[texture->id()];
    if (gpu.handle != 0 && gpu.version == texture->version()) return gpu.handle;
    if (gpu.handle == 0) {
        gpu.owner = texture;
        glGenTextures(1, &gpu.handle);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->bitmap().pixels().data());
    // Filter and wrapping are set along with the pixels, so they are read again only when the
    // texture's version changes.
    const GLint filter = texture->filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // With linear filtering, repeating would blend the opposite edge into the border pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = texture->version();
    return gpu.handle;
}

// Points the bound vertex array's locations 3 to 7 at a batch's slice of the shared buffer. WebGL2
// has no draw call that takes a first instance, so the start is moved by shifting the pointers:
// for firstInstance 10 every offset grows by 10 x sizeof(MeshInstance). The mesh's vertex array
// must be bound before the call.
void RenderDevice::BindInstances(GLuint buffer, std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = firstInstance * sizeof(MeshInstance);
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              Offset(base + offsetof(MeshInstance, model) + c * sizeof(Vec4)));
    }
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(base + offsetof(MeshInstance, color)));
}

// `buffer` must already hold the instances of all batches, one batch after another in the same
// order, since cursor is the only link between a batch and its data. The caller also has the
// program in use.
void RenderDevice::DrawMeshes(const std::vector<MeshBatch>& batches, GLuint buffer, std::size_t& cursor) {
    for (const MeshBatch& batch : batches) {
        if (!batch.mesh || batch.instances.empty() || batch.mesh->indices().empty()) {
            // Skipped instances were uploaded too. With batches of 5, 3 and 4 instances the third
            // starts at 8 even if the second has no mesh; without this step it would draw the
            // second's matrices.
            cursor += batch.instances.size();
            continue;
        }
        GpuMesh& gpu = Prepare(batch.mesh);
        glBindVertexArray(gpu.vao);
        BindInstances(buffer, cursor);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
        cursor += batch.instances.size();
        ++stats_.drawCalls;
        stats_.triangles += batch.mesh->triangleCount() * batch.instances.size();
    }
}

void RenderDevice::SetFog(ShaderProgram& program, const RenderFrame& frame, const CameraView& camera, bool enabled) {
    const AtmosphereView& a = frame.atmosphere;
    // The last condition also keeps the division below from dividing by zero or turning negative.
    const bool on = enabled && a.enabled && settings_.atmosphere && a.fogEnd > a.fogStart;
    program.Set("uCameraPosition", camera.position);
    program.Set("uCameraForward", camera.forward);
    program.Set("uFogColor", Rgb(a.horizon));
    // Packed as start, inverse length and on switch: a fog from 20 to 120 gives (20, 0.01, 1). All
    // zeros means off.
    program.Set("uFog", on ? Vec3(a.fogStart, 1.0f / (a.fogEnd - a.fogStart), 1.0f) : Vec3(0.0f));
}

void RenderDevice::SetLight(ShaderProgram& program, const RenderFrame& frame) {
    // Normalizing a zero vector would give NaN and spoil the lighting of everything drawn, so a
    // missing direction becomes straight down.
    const Vec3 dir = glm::length(frame.light.direction) > 0.0f ? glm::normalize(frame.light.direction)
                                                                : Vec3(0, -1, 0);
    program.Set("uLightDirection", dir);
    program.Set("uLightColor", Rgb(frame.light.color) * frame.light.intensity);
    program.Set("uAmbient", Rgb(frame.light.ambient));
}

void RenderDevice::DrawSky(const RenderFrame& frame, const CameraView& camera) {
    if (!frame.atmosphere.enabled || !settings_.atmosphere) return;
    // At the far plane behind the opaque world: the depth test leaves only open sky to shade.
    glEnable(GL_DEPTH_TEST);
    // The cleared depth equals the far plane, so the usual GL_LESS would reject the sky
    // everywhere. GL_LESS is put back at the end for the draws that follow; blending and depth
    // writes are left off for the caller to set.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_->Use();
    sky_->Set("uInverseViewProjection", glm::inverse(camera.projection * camera.view));
    sky_->Set("uCameraPosition", camera.position);
    sky_->Set("uZenith", Rgb(frame.atmosphere.zenith));
    sky_->Set("uHorizon", Rgb(frame.atmosphere.horizon));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
    glDepthFunc(GL_LESS);
}

// Relies on DrawWorld having put unit_ in use and on Render having filled unitInstances_ in the
// order of frame.units. As in DrawMeshes, cursor also steps over the batches that are skipped.
void RenderDevice::DrawUnits(const RenderFrame& frame) {
    std::size_t cursor = 0;
    for (const UnitBatch& batch : frame.units) {
        if (!batch.mesh || batch.instances.empty() || batch.mesh->indices().empty()) {
            cursor += batch.instances.size();
            continue;
        }
        // The eyes sit on the upper front of whatever body is drawn, measured from its bounds.
        const Vec3 lo = batch.mesh->boundsMin(), hi = batch.mesh->boundsMax();
        const float halfWidth = 0.5f * (hi.x - lo.x);
        // For a body spanning x from -0.25 to 0.25 and y from 0 to 0.6, halfWidth is 0.25 and the
        // value is (0.09, 0.42, 0.05). It is a uniform, so it is set per batch, before the draw.
        unit_->Set("uEyes", Vec3(0.36f * halfWidth, lo.y + 0.7f * (hi.y - lo.y), 0.2f * halfWidth));
        GpuMesh& gpu = Prepare(batch.mesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, unitInstances_);
        const std::size_t base = cursor * sizeof(UnitInstance);
        // These pointers are stored in the mesh's own vertex array, which the lit path may use as
        // well. That is harmless because both paths set locations 3 to 7 again before every draw.
        for (GLuint r = 0; r < 3; ++r) {
            glVertexAttribPointer(3 + r, 4, GL_FLOAT, GL_FALSE, sizeof(UnitInstance),
                                  Offset(base + offsetof(UnitInstance, rows) + r * sizeof(Vec4)));
        }
        // Locations 6 and 7 are both on (the mesh's arrays serve the lit program too); the
        // unit program reads only 6.
        for (GLuint a = 6; a <= 7; ++a) {
            glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(UnitInstance),
                                  Offset(base + offsetof(UnitInstance, color)));
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
        cursor += batch.instances.size();
        ++stats_.drawCalls;
        stats_.triangles += batch.mesh->triangleCount() * batch.instances.size();
    }
}

// Uploads and draws all shadows in one call. Program, uniforms, depth offset and culling are set
// by DrawWorld beforehand. With several cameras the upload repeats for each, and uploadedBytes
// counts each one.
void RenderDevice::DrawShadows(const RenderFrame& frame) {
    if (frame.shadows.empty() || !settings_.blobShadows) return;
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.shadows.size() * sizeof(BlobShadowInstance)),
                 frame.shadows.data(), GL_STREAM_DRAW);
    stats_.uploadedBytes += frame.shadows.size() * sizeof(BlobShadowInstance);
    glDrawArraysInstanced(GL_TRIANGLES, 0, kShadowVertices, static_cast<GLsizei>(frame.shadows.size()));
    ++stats_.drawCalls;
    stats_.triangles += (kShadowVertices / 3) * frame.shadows.size();
}

void RenderDevice::DrawPanels(const RenderFrame& frame, const CameraView& camera) {
    if (frame.panels.empty()) return;
    // The frame is const and its order suits no particular camera, so the sort works on a copy.
    panelStaging_.assign(frame.panels.begin(), frame.panels.end());
    // Farthest first, because instances of one draw blend in buffer order. The stable sort keeps
    // panels at equal distance in frame order, so they do not swap from frame to frame.
    std::stable_sort(panelStaging_.begin(), panelStaging_.end(), [&](const PanelInstance& a, const PanelInstance& b) {
        return glm::length(Vec3(a.model[3]) - camera.position) > glm::length(Vec3(b.model[3]) - camera.position);
    });
    glBindVertexArray(panelVao_);
    glBindBuffer(GL_ARRAY_BUFFER, panelInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(panelStaging_.size() * sizeof(PanelInstance)),
                 panelStaging_.data(), GL_STREAM_DRAW);
    stats_.uploadedBytes += panelStaging_.size() * sizeof(PanelInstance);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(panelStaging_.size()));
    ++stats_.drawCalls;
    stats_.triangles += 2 * panelStaging_.size();
}

// Draws the world for one camera into the bound target, whose depth Render has just cleared. The
// order matters: opaque meshes and units fill the depth buffer, the sky takes the pixels left
// open, and the blended layers come last, tested against that depth without writing to it.
void RenderDevice::DrawWorld(const RenderFrame& frame, const CameraView& camera) {
    const Mat4 viewProjection = camera.projection * camera.view;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    lit_->Use();
    lit_->Set("uViewProjection", viewProjection);
    SetLight(*lit_, frame);
    SetFog(*lit_, frame, camera, true);
    // Starts at 0 because opaqueInstances_ holds exactly the instances of frame.opaque, uploaded
    // by Render.
    std::size_t cursor = 0;
    DrawMeshes(frame.opaque, opaqueInstances_, cursor);

    if (!frame.units.empty()) {
        unit_->Use();
        unit_->Set("uViewProjection", viewProjection);
        SetLight(*unit_, frame);
        SetFog(*unit_, frame, camera, true);
        DrawUnits(frame);
    }
    // The first camera is recognised by address, so `camera` must refer to the element in
    // frame.cameras and not to a copy. A later camera that does not clear gets no sky: its depth
    // buffer was emptied, so the sky would paint over the picture of the cameras before it.
    if (camera.clear || &camera == &frame.cameras.front()) DrawSky(frame, camera);

    glEnable(GL_BLEND);
    // Blended surfaces must not hide one another through the depth buffer. Writing stays off until
    // the end of this method.
    glDepthMask(GL_FALSE);
    if (!frame.shadows.empty() && settings_.blobShadows) {
        glDisable(GL_CULL_FACE);
        // Pulled towards the camera so that ground and shadow never fight over a pixel.
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values move the depth nearer: the first is scaled by the surface's slope as
        // seen from the camera, the second is a constant step.
        glPolygonOffset(-1.0f, -4.0f);
        shadow_->Use();
        shadow_->Set("uViewProjection", viewProjection);
        shadow_->Set("uShadowColor", Vec3(0.05f, 0.07f, 0.16f));
        DrawShadows(frame);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    if (!frame.transparent.empty()) {
        // The shadow or unit program may be current by now. The uniforms set on lit_ for the
        // opaque meshes are still in the program, so only Use is needed.
        lit_->Use();
        // Farthest first, one instance per draw so the order holds across meshes.
        struct Item {
            // The pointers below lead into `frame`, which stays unchanged during the call, so
            // sorting moves small items instead of whole instances.
            float distance;
            const MeshPtr* mesh;
            const MeshInstance* instance;
        };
        std::vector<Item> items;
        for (const MeshBatch& b : frame.transparent) {
            for (const MeshInstance& inst : b.instances) {
                // Column 3 of the matrix is the translation, so the distance is measured to the
                // mesh's origin, not to its nearest point.
                const Vec3 centre(inst.model[3]);
                items.push_back({glm::length(centre - camera.position), &b.mesh, &inst});
            }
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.distance > b.distance; });
        sortedTransparent_.clear();
        staging_.clear();
        for (const Item& it : items) {
            // Neighbours in the sorted list that share a mesh go into one batch: the order A, A,
            // B, A becomes three draws of 2, 1 and 1 instances. Merging the last A with the first
            // two would break the far-to-near order.
            if (sortedTransparent_.empty() || sortedTransparent_.back().mesh != *it.mesh) {
                sortedTransparent_.push_back({*it.mesh, {}});
            }
            sortedTransparent_.back().instances.push_back(*it.instance);
            // staging_ held the opaque instances, which are already in their own GL buffer, so it
            // can be reused. It is filled in the same order as the batches, as DrawMeshes
            // requires.
            staging_.push_back(*it.instance);
        }
        // Uploaded for every camera, unlike the opaque instances, because the order depends on the
        // camera's position.
        glBindBuffer(GL_ARRAY_BUFFER, transparentInstances_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(MeshInstance)),
                     staging_.data(), GL_STREAM_DRAW);
        stats_.uploadedBytes += staging_.size() * sizeof(MeshInstance);
        std::size_t tcursor = 0;
        DrawMeshes(sortedTransparent_, transparentInstances_, tcursor);
    }

    // Panels, particles and world quads are flat and are drawn whichever side faces the camera.
    glDisable(GL_CULL_FACE);
    if (!frame.panels.empty()) {
        panel_->Use();
        panel_->Set("uViewProjection", viewProjection);
        SetFog(*panel_, frame, camera, true);
        DrawPanels(frame, camera);
    }
    DrawParticles(frame, camera);
    quad_->Use();
    SetFog(*quad_, frame, camera, true);
    DrawQuads(frame.worldQuads, viewProjection);
    // Depth writes go back on for whoever draws next; glClear also leaves the depth buffer
    // untouched while they are off.
    glDepthMask(GL_TRUE);
}

// No sorting happens here: particles blend in the order the frame lists them. They are tested
// against the world's depth but do not write their own, as DrawWorld has switched that off.
void RenderDevice::DrawParticles(const RenderFrame& frame, const CameraView& camera) {
    if (frame.particles.empty()) return;
    particle_->Use();
    particle_->Set("uView", camera.view);
    particle_->Set("uProjection", camera.projection);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.particles.size() * sizeof(ParticleInstance)),
                 frame.particles.data(), GL_STREAM_DRAW);
    stats_.uploadedBytes += frame.particles.size() * sizeof(ParticleInstance);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(frame.particles.size()));
    ++stats_.drawCalls;
    stats_.triangles += 2 * frame.particles.size();
}

// Serves both the world's quads and the overlay; the two differ in the matrix and in the fog and
// depth state set by the caller. All vertices go up in one buffer, then each batch draws its own
// range, since texture and distance field mode can change only between draws. Batches are painted
// in list order.
void RenderDevice::DrawQuads(const std::vector<QuadBatch>& batches, const Mat4& matrix) {
    quadStaging_.clear();
    for (const QuadBatch& b : batches) quadStaging_.insert(quadStaging_.end(), b.vertices.begin(), b.vertices.end());
    if (quadStaging_.empty()) return;
    quad_->Use();
    quad_->Set("uMatrix", matrix);
    quad_->Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadStaging_.size() * sizeof(QuadVertex)),
                 quadStaging_.data(), GL_STREAM_DRAW);
    stats_.uploadedBytes += quadStaging_.size() * sizeof(QuadVertex);
    // Batches of 6, 0 and 12 vertices are drawn from 0, not at all, and from 6. An empty batch
    // takes no room in the buffer, so skipping it needs no step forward.
    GLint first = 0;
    for (const QuadBatch& b : batches) {
        const auto count = static_cast<GLsizei>(b.vertices.size());
        if (count == 0) continue;
        glBindTexture(GL_TEXTURE_2D, TextureHandle(b.texture));
        quad_->Set("uDistanceField", b.distanceField ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
        ++stats_.drawCalls;
        stats_.triangles += static_cast<std::size_t>(count / 3);
    }
}

// Draws a whole frame: world into the output or a smaller target, then the overlay at full size.
// Instances shared by all cameras are uploaded before the camera loop, because DrawWorld only
// reads them.
void RenderDevice::Render(const RenderFrame& frame) {
    stats_ = {};
    GLint output = 0;
    // The output need not be framebuffer 0, so the one bound on entry is remembered and bound
    // again after a scaled world pass.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
    const bool scaled = frame.worldScale < 1.0f && !frame.cameras.empty();
    stats_.worldWidth = frame.width;
    stats_.worldHeight = frame.height;
    if (scaled) {
        // The lower limit, together with the max of 1 below, keeps the target from having no
        // pixels. A 1920 x 1080 frame at 0.75 is drawn at 1440 x 810.
        const float s = std::max(frame.worldScale, 0.01f);
        stats_.worldWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.width) * s)));
        stats_.worldHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.height) * s)));
        // Reallocated only when the size changes, so a steady scale and window size reuse the same
        // target.
        if (!worldTarget_ || worldTarget_->width() != stats_.worldWidth || worldTarget_->height() != stats_.worldHeight)
            worldTarget_ = std::make_unique<Framebuffer>(stats_.worldWidth, stats_.worldHeight);
        worldTarget_->Bind();
    } else {
        // At full scale the offscreen target is not needed, so its memory is given back.
        worldTarget_.reset();
    }
    glViewport(0, 0, stats_.worldWidth, stats_.worldHeight);
    glFrontFace(GL_CW);  // NOTE: meshes wind for a left-handed world; the view flips Z.
    glCullFace(GL_BACK);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 0.5 = 1, while GL_SRC_ALPHA for both would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Every camera draws the same instances, so they go up once per frame.
    staging_.clear();
    // Includes batches that DrawMeshes will skip; its cursor counts on every instance being here,
    // in batch order.
    for (const MeshBatch& b : frame.opaque) staging_.insert(staging_.end(), b.instances.begin(), b.instances.end());
    for (const MeshBatch& b : frame.opaque) stats_.instances += b.instances.size();
    for (const MeshBatch& b : frame.transparent) stats_.instances += b.instances.size();
    if (!staging_.empty() && !frame.cameras.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, opaqueInstances_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(MeshInstance)),
                     staging_.data(), GL_STREAM_DRAW);
        stats_.uploadedBytes += staging_.size() * sizeof(MeshInstance);
    }
    unitStaging_.clear();
    for (const UnitBatch& b : frame.units) unitStaging_.insert(unitStaging_.end(), b.instances.begin(), b.instances.end());
    stats_.instances += unitStaging_.size();
    if (!unitStaging_.empty() && !frame.cameras.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, unitInstances_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unitStaging_.size() * sizeof(UnitInstance)),
                     unitStaging_.data(), GL_STREAM_DRAW);
        stats_.uploadedBytes += unitStaging_.size() * sizeof(UnitInstance);
    }

    // Without cameras DrawWorld does not run, so the output is cleared here and only the overlay
    // is drawn over it.
    if (frame.cameras.empty()) {
        glDepthMask(GL_TRUE);
        glClearColor(frame.emptyColor.r, frame.emptyColor.g, frame.emptyColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
        const CameraView& cam = frame.cameras[i];
        // glClear obeys the depth mask, so writing must be on before either clear below.
        glDepthMask(GL_TRUE);
        // The first camera clears even if it does not ask to, since the target may hold an older
        // picture. A later camera without clear keeps the colours and starts with fresh depth, so
        // it draws on top of the earlier ones.
        if (cam.clear || i == 0) {
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        DrawWorld(frame, cam);
    }
    if (scaled) {
        // The blit copies from the read framebuffer to the draw framebuffer, so the two are bound
        // separately. Only colour is copied: the overlay needs no depth, and GL does not allow
        // linear filtering for a depth blit.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, worldTarget_->handle());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(output));
        glBlitFramebuffer(0, 0, stats_.worldWidth, stats_.worldHeight, 0, 0, frame.width, frame.height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output));
        // The viewport still has the smaller world size; the overlay is laid out in full output
        // pixels.
        glViewport(0, 0, frame.width, frame.height);
    }

    // The overlay: pixels, origin bottom-left.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f,
                                  static_cast<float>(frame.height), -1.0f, 1.0f);
    quad_->Use();
    // World quads may have left fog on in this program, so it is switched off here. The default
    // camera merely fills the remaining parameters.
    SetFog(*quad_, frame, CameraView{}, false);
    DrawQuads(frame.overlay, ortho);
    glBindVertexArray(0);
    CheckGl("RenderDevice::Render");

    if (++framesSinceSweep_ >= 120) Sweep();
}

// Frees the GL objects of meshes and textures that no longer exist. Render calls it every 120
// frames, so a dropped mesh can keep its buffers for up to that long. Deleting an entry
// invalidates its iterator, hence the step through the value erase returns.
void RenderDevice::Sweep() {
    framesSinceSweep_ = 0;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.handle);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Eng
