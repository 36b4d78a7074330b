// The GL side of drawing a frame.
#include "engine/render/RenderDevice.h"

#include "engine/render/Shaders.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Eng {

namespace {

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

void* Offset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

RenderDevice::RenderDevice() {
    lit_ = std::make_unique<ShaderProgram>("lit", Shaders::kLitVertex, Shaders::kLitFragment);
    particle_ = std::make_unique<ShaderProgram>("particle", Shaders::kParticleVertex, Shaders::kParticleFragment);
    quad_ = std::make_unique<ShaderProgram>("quad", Shaders::kQuadVertex, Shaders::kQuadFragment);

    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &opaqueInstances_);
    glGenBuffers(1, &transparentInstances_);

    // Particles: six corners of a unit quad, then per-instance centre/size and colour.
    const float corners[12] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    glGenBuffers(1, &particleCorners_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          Offset(offsetof(ParticleInstance, color)));
    glVertexAttribDivisor(2, 1);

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
    glBindVertexArray(0);
    CheckGl("RenderDevice setup");
}

RenderDevice::~RenderDevice() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.handle);
    glDeleteTextures(1, &whiteTexture_);
    const GLuint buffers[] = {opaqueInstances_, transparentInstances_, particleCorners_, particleInstances_, quadVbo_};
    glDeleteBuffers(5, buffers);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteVertexArrays(1, &quadVao_);
}

std::string RenderDevice::DescribeContext() {
    auto str = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

RenderDevice::GpuMesh& RenderDevice::Prepare(const MeshPtr& mesh) {
    GpuMesh& gpu = meshes_[mesh->id()];
    if (gpu.vao != 0 && gpu.version == mesh->version()) return gpu;
    if (gpu.vao == 0) {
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
        for (GLuint a = 3; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    } else {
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
    const GLint filter = texture->filter() == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gpu.version = texture->version();
    return gpu.handle;
}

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

void RenderDevice::DrawMeshes(const std::vector<MeshBatch>& batches, GLuint buffer, std::size_t& cursor) {
    for (const MeshBatch& batch : batches) {
        if (!batch.mesh || batch.instances.empty() || batch.mesh->indices().empty()) {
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

void RenderDevice::DrawWorld(const RenderFrame& frame, const CameraView& camera) {
    const Mat4 viewProjection = camera.projection * camera.view;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    lit_->Use();
    lit_->Set("uViewProjection", viewProjection);
    const Vec3 dir = glm::length(frame.light.direction) > 0.0f ? glm::normalize(frame.light.direction)
                                                                : Vec3(0, -1, 0);
    lit_->Set("uLightDirection", dir);
    lit_->Set("uLightColor", Rgb(frame.light.color) * frame.light.intensity);
    lit_->Set("uAmbient", Rgb(frame.light.ambient));
    std::size_t cursor = 0;
    DrawMeshes(frame.opaque, opaqueInstances_, cursor);

    glEnable(GL_BLEND);
    if (!frame.transparent.empty()) {
        // Farthest first, one instance per draw so the order holds across meshes.
        struct Item {
            float distance;
            const MeshPtr* mesh;
            const MeshInstance* instance;
        };
        std::vector<Item> items;
        for (const MeshBatch& b : frame.transparent) {
            for (const MeshInstance& inst : b.instances) {
                const Vec3 centre(inst.model[3]);
                items.push_back({glm::length(centre - camera.position), &b.mesh, &inst});
            }
        }
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.distance > b.distance; });
        sortedTransparent_.clear();
        staging_.clear();
        for (const Item& it : items) {
            if (sortedTransparent_.empty() || sortedTransparent_.back().mesh != *it.mesh) {
                sortedTransparent_.push_back({*it.mesh, {}});
            }
            sortedTransparent_.back().instances.push_back(*it.instance);
            staging_.push_back(*it.instance);
        }
        glBindBuffer(GL_ARRAY_BUFFER, transparentInstances_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(MeshInstance)),
                     staging_.data(), GL_STREAM_DRAW);
        stats_.uploadedBytes += staging_.size() * sizeof(MeshInstance);
        glDepthMask(GL_FALSE);
        std::size_t tcursor = 0;
        DrawMeshes(sortedTransparent_, transparentInstances_, tcursor);
    }

    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    DrawParticles(frame, camera);
    DrawQuads(frame.worldQuads, viewProjection);
    glDepthMask(GL_TRUE);
}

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

void RenderDevice::Render(const RenderFrame& frame) {
    stats_ = {};
    GLint output = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &output);
    const bool scaled = frame.worldScale < 1.0f && !frame.cameras.empty();
    stats_.worldWidth = frame.width;
    stats_.worldHeight = frame.height;
    if (scaled) {
        const float s = std::max(frame.worldScale, 0.01f);
        stats_.worldWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.width) * s)));
        stats_.worldHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(frame.height) * s)));
        if (!worldTarget_ || worldTarget_->width() != stats_.worldWidth || worldTarget_->height() != stats_.worldHeight)
            worldTarget_ = std::make_unique<Framebuffer>(stats_.worldWidth, stats_.worldHeight);
        worldTarget_->Bind();
    } else {
        worldTarget_.reset();
    }
    glViewport(0, 0, stats_.worldWidth, stats_.worldHeight);
    glFrontFace(GL_CW);  // NOTE: meshes wind for a left-handed world; the view flips Z.
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Every camera draws the same instances, so they go up once per frame.
    staging_.clear();
    for (const MeshBatch& b : frame.opaque) staging_.insert(staging_.end(), b.instances.begin(), b.instances.end());
    for (const MeshBatch& b : frame.opaque) stats_.instances += b.instances.size();
    for (const MeshBatch& b : frame.transparent) stats_.instances += b.instances.size();
    if (!staging_.empty() && !frame.cameras.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, opaqueInstances_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging_.size() * sizeof(MeshInstance)),
                     staging_.data(), GL_STREAM_DRAW);
        stats_.uploadedBytes += staging_.size() * sizeof(MeshInstance);
    }

    if (frame.cameras.empty()) {
        glDepthMask(GL_TRUE);
        glClearColor(frame.emptyColor.r, frame.emptyColor.g, frame.emptyColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t i = 0; i < frame.cameras.size(); ++i) {
        const CameraView& cam = frame.cameras[i];
        glDepthMask(GL_TRUE);
        if (cam.clear || i == 0) {
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        DrawWorld(frame, cam);
    }
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, worldTarget_->handle());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(output));
        glBlitFramebuffer(0, 0, stats_.worldWidth, stats_.worldHeight, 0, 0, frame.width, frame.height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output));
        glViewport(0, 0, frame.width, frame.height);
    }

    // The overlay: pixels, origin bottom-left.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    const Mat4 ortho = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f,
                                  static_cast<float>(frame.height), -1.0f, 1.0f);
    DrawQuads(frame.overlay, ortho);
    glBindVertexArray(0);
    CheckGl("RenderDevice::Render");

    if (++framesSinceSweep_ >= 120) Sweep();
}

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
