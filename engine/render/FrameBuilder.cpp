// Collecting the scenes' cameras, meshes, particles, labels and UI into a frame.
#include "engine/render/FrameBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Engine.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlowPanel.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/UnitRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/WorldText.h"

#include <algorithm>
#include <numbers>

namespace Eng {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

Vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Treats the 2D point as lying on the local z = 0 plane. With w = 1 the matrix's translation
// applies, and the resulting w is dropped without a divide, so this suits affine transforms only.
Vec3 Apply(const Mat4& m, const Vec2& p) { return Vec3(m * Vec4(p.x, p.y, 0.0f, 1.0f)); }

// Drops batches no renderer used this frame (so their meshes can be freed) and re-indexes.
void Compact(std::vector<MeshBatch>& batches, std::unordered_map<std::uint64_t, std::size_t>& index) {
    // Erasing shifts later batches down, which makes the stored positions wrong, so the index is
    // rebuilt from scratch below. Batches that survive have a non-null mesh, because instances are
    // only added to batches created from a mesh.
    batches.erase(std::remove_if(batches.begin(), batches.end(),
                                 [](const MeshBatch& b) { return b.instances.empty(); }),
                  batches.end());
    index.clear();
    for (std::size_t i = 0; i < batches.size(); ++i) index.emplace(batches[i].mesh->id(), i);
}

// The dilation of a distance-field glyph that draws an outline `width` font sizes wide (the
// field covers `spread` bake pixels on each side of the edge, so wider outlines are cut down).
float OutlineDilate(const Font& font, float width) {
    // With a bake size of 40 and a spread of 6, a width of 0.05 is 2 bake pixels and gives 2 / 12
    // = 0.167. Widths from 0.12 up all give 4.8 / 12 = 0.4.
    const float pixels = std::min(width, 0.12f) * font.bakeSize();
    return std::clamp(pixels / (2.0f * font.spread()), 0.0f, 0.45f);
}

Vec4 Faded(const Color& c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

// Text runs with their own colour still fade with the graphic's alpha (canvas groups).
std::vector<TextRun> FadeRuns(std::vector<TextRun> runs, float alpha) {
    // The runs arrive by value, so the component's own list keeps its colours. A run alpha of 0.5
    // under a graphic alpha of 0.5 becomes 0.25; runs without a colour are left alone.
    for (TextRun& r : runs)
        if (r.color) r.color->a *= alpha;
    return runs;
}

}  // namespace

FrameBuilder::FrameBuilder() = default;
FrameBuilder::~FrameBuilder() = default;

Font* FrameBuilder::FontFor(const std::string& name) {
    // A hit may hold a null pointer from an earlier failure. Returning it as is keeps a broken
    // font from being searched for, and logged, again each frame.
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second.get();
    std::shared_ptr<Font> font;
    // Any standard exception thrown while locating or opening the faces leaves `font` null, so one
    // bad font costs its texts and not the whole frame.
    try {
        if (name.empty()) {
            font = Font::Default();
        } else {
            // A named font is a TrueType resource; its bold face, when shipped, sits beside
            // it with "-Bold" appended, otherwise the regular face serves for both.
            const auto regular = Resources::Locate(name);
            if (!regular) throw FontError("Font not found: " + name);
            const auto bold = Resources::Locate(name + "-Bold");
            font = std::make_shared<Font>(name, *regular, bold ? *bold : *regular);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("<color=red>") + e.what() + "; texts using it are not drawn</color>");
    }
    // Failures are stored too. The map shares ownership of the font, so the raw pointer returned
    // here stays usable while the entry exists; callers don't own it.
    fonts_.emplace(name, font);
    return font.get();
}

// Refills the frame in place, clearing lists so that their storage can be reused. Text coordinates
// must be finished last: both world labels and UI texts can add characters to the same atlas, and
// its final size is known only after the two have been collected.
void FrameBuilder::Build(RenderFrame& frame, int width, int height) {
    frame.width = width;
    frame.height = height;
    frame.worldScale = QualitySettings::resolutionScale();

    frame.cameras.clear();
    const std::vector<Camera*> cameras = Camera::allCameras();
    for (const Camera* cam : cameras) {
        CameraView view;
        view.view = cam->viewMatrix();
        view.projection = cam->projectionMatrix();
        view.position = cam->transform().position();
        view.forward = cam->transform().forward();
        view.clearColor = cam->backgroundColor();
        view.clear = cam->clearFlags() == CameraClear::SolidColor;
        frame.cameras.push_back(view);
    }

    // Starting from defaults keeps last frame's sky and fog from lingering once no atmosphere is
    // current. The light below is reset for the same reason.
    frame.atmosphere = AtmosphereView{};
    if (const Atmosphere* a = Atmosphere::current()) {
        frame.atmosphere.enabled = true;
        frame.atmosphere.zenith = a->zenith();
        frame.atmosphere.horizon = a->horizon();
        frame.atmosphere.fogStart = a->fogStart();
        frame.atmosphere.fogEnd = a->fogEnd();
    }

    frame.light = DirectionalLight{};
    if (const Light* light = Light::current()) {
        frame.light.direction = light->transform().forward();
        frame.light.color = light->color();
        frame.light.intensity = light->intensity();
        frame.light.ambient = light->ambient();
    }

    CollectMeshes(frame);
    CollectUnitsAndShadows(frame);
    CollectPanels(frame);
    CollectParticles(frame);
    frame.worldQuads.clear();
    // May be null when there is no main camera; labels that face the camera then fall back to
    // their own rotation.
    Camera* main = Camera::main();
    CollectWorldTexts(frame, main);
    frame.overlay.clear();
    CollectUi(frame);
    FinishTextCoordinates(frame.worldQuads);
    FinishTextCoordinates(frame.overlay);
}

void FrameBuilder::CollectMeshes(RenderFrame& frame) {
    // The indices are rebuilt from the frame itself: a caller may hand in a different frame
    // than last time, and a stale index would point past its batches.
    for (auto [batches, index] : {std::pair{&frame.opaque, &opaqueIndex_}, std::pair{&frame.transparent, &transparentIndex_}}) {
        index->clear();
        for (std::size_t i = 0; i < batches->size(); ++i) {
            MeshBatch& b = (*batches)[i];
            // Only the instances are emptied. The batch and its storage stay, so a mesh that is
            // still shown is refilled without allocating again.
            b.instances.clear();
            // A batch without a mesh gets no index entry, so it receives no instances and Compact
            // drops it.
            if (b.mesh) index->emplace(b.mesh->id(), i);
        }
    }
    // Bobs follow the game time; a frame built without a running engine shows none moving.
    Engine* engine = Engine::TryCurrent();
    const double now = engine ? engine->timeState().time : 0.0;
    for (MeshRenderer* r : MeshRenderer::live()) {
        const MeshPtr& mesh = r->mesh();
        if (!mesh) continue;
        const Color c = r->color();
        if (c.a <= 0.0f) continue;
        // Any alpha below exactly 1 counts as translucent, so one mesh can have a batch in both
        // lists, for example when one renderer is solid and another is at 0.5.
        const bool translucent = c.a < 1.0f;
        auto& index = translucent ? transparentIndex_ : opaqueIndex_;
        auto& batches = translucent ? frame.transparent : frame.opaque;
        // The index entry is made before the batch exists, using the position the next push_back
        // will give it. The two steps must stay together or the index points at the wrong batch.
        auto [it, added] = index.try_emplace(mesh->id(), batches.size());
        if (added) batches.push_back({mesh, {}});
        const Mat4& world = r->transform().localToWorldMatrix();
        if (const float lift = r->BobOffset(now); lift != 0.0f) {
            Mat4 lifted = world;
            // glm matrices are column-major, so [3][1] is the y of the translation. The lift is
            // therefore along world up whatever the object's rotation or scale, and the copy
            // leaves the transform itself untouched.
            lifted[3][1] += lift;
            batches[it->second].instances.push_back({lifted, ToVec4(c)});
        } else {
            batches[it->second].instances.push_back({world, ToVec4(c)});
        }
    }
    // Must run after the loop: until then an empty batch may still gain instances from a later
    // renderer.
    Compact(frame.opaque, opaqueIndex_);
    Compact(frame.transparent, transparentIndex_);
}

void FrameBuilder::CollectUnitsAndShadows(RenderFrame& frame) {
    unitIndex_.clear();
    for (std::size_t i = 0; i < frame.units.size(); ++i) {
        frame.units[i].instances.clear();
        if (frame.units[i].mesh) unitIndex_.emplace(frame.units[i].mesh->id(), i);
    }
    frame.shadows.clear();
    // Units come in runs of one mesh (a crowd shares its body): the batch is looked up when
    // the mesh changes, not per unit.
    const Mesh* lastMesh = nullptr;
    // Meaningful only once `lastMesh` is set. The first drawn unit sets both, since its mesh is
    // non-null and so differs from the initial null.
    std::size_t batch = 0;
    const std::vector<UnitRenderer*>& units = UnitRenderer::live();
    constexpr std::size_t kAhead = 4;  // each renderer is a wait for memory: ask ahead
    for (std::size_t i = 0; i < units.size(); ++i) {
        // The bound keeps the read of the pointer array inside the vector. The prefetch is only a
        // hint and has no effect on the result.
        if (i + kAhead < units.size()) __builtin_prefetch(units[i + kAhead]);
        const UnitRenderer* unit = units[i];
        const MeshPtr& mesh = unit->mesh();
        // Skipped units leave `lastMesh` alone, so a hidden unit in the middle of a run doesn't
        // force another lookup.
        if (!mesh || unit->color().a <= 0.0f) continue;
        // Units with meshes A, A, B, A cause three lookups but only two batches, because the last
        // A finds the batch made for the first.
        if (mesh.get() != lastMesh) {
            auto [it, added] = unitIndex_.try_emplace(mesh->id(), frame.units.size());
            if (added) frame.units.push_back({mesh, {}});
            lastMesh = mesh.get();
            batch = it->second;
        }
        UnitInstance& instance = frame.units[batch].instances.emplace_back();
        // The instance and the shadow live in different vectors, so adding the shadow can't move
        // the instance being filled. Both pointers hold only for this call, as later additions may
        // reallocate. A unit that casts no shadow passes null.
        unit->Describe(&instance, unit->castShadow() ? &frame.shadows.emplace_back() : nullptr);
    }
    // Positions in `unitIndex_` are stale after this erase. That is harmless because the next call
    // rebuilds the index before looking anything up.
    frame.units.erase(std::remove_if(frame.units.begin(), frame.units.end(),
                                     [](const UnitBatch& b) { return b.instances.empty(); }),
                      frame.units.end());
    for (const BlobShadow* shadow : BlobShadow::live()) {
        const Transform& t = shadow->transform();
        const Vec3 p = t.position();
        // An object below its ground height counts as height 0 and gets the full shadow. With a
        // fade height of 4, a height of 1 gives a fade of 0.75 and a shrink of 0.9. A fade height
        // of zero or less turns fading off.
        const float height = std::max(0.0f, p.y - shadow->groundHeight());
        const float fade = shadow->fadeHeight() > 0.0f ? std::clamp(1.0f - height / shadow->fadeHeight(), 0.0f, 1.0f)
                                                       : 1.0f;
        const float opacity = shadow->opacity() * fade;
        if (opacity <= 0.0f) continue;
        const float shrink = 0.6f + 0.4f * fade;
        const Vec3 f = t.forward();
        // The heading is kept as a cosine and sine taken from the forward vector flattened onto
        // the ground. When the object looks straight up or down that length is almost zero, so the
        // pair falls back to (1, 0) instead of dividing by it.
        const float len = std::sqrt(f.x * f.x + f.z * f.z);
        BlobShadowInstance s;
        // The blob sits at the ground height, not at the object's own y, so it stays down while
        // the object rises.
        s.centreOpacity = {p.x, shadow->groundHeight(), p.z, opacity};
        s.sizeYaw = {0.5f * shadow->size().x * shrink, 0.5f * shadow->size().y * shrink,
                     len > 1e-5f ? f.z / len : 1.0f, len > 1e-5f ? f.x / len : 0.0f};
        frame.shadows.push_back(s);
    }
}

void FrameBuilder::CollectPanels(RenderFrame& frame) {
    frame.panels.clear();
    for (const GlowPanel* panel : GlowPanel::live()) {
        // A panel is skipped only when both parts are invisible; a clear fill with a visible rim
        // is still drawn.
        if (panel->fill().a <= 0.0f && panel->rim().a <= 0.0f) continue;
        frame.panels.push_back(panel->Instance());
    }
}

void FrameBuilder::CollectParticles(RenderFrame& frame) {
    frame.particles.clear();
    const int budget = QualitySettings::particleBudget();
    std::size_t alive = 0;
    // The total over all systems is needed before the first particle is chosen, hence a separate
    // pass. Particles that turn out invisible below are counted too, so fewer than the budget may
    // be drawn.
    for (const ParticleSystem* ps : ParticleSystem::live()) alive += ps->particles().size();
    // Over budget, an even share of every system's particles is drawn: each particle adds
    // budget / alive to a running sum and is drawn when the sum passes the next whole number.
    const bool thin = budget >= 0 && alive > static_cast<std::size_t>(budget);
    const double share = thin ? static_cast<double>(budget) / static_cast<double>(alive) : 1.0;
    double sum = 0.0;
    std::size_t taken = 0;
    for (const ParticleSystem* ps : ParticleSystem::live()) {
        const auto& s = ps->settings();
        for (const Particle& p : ps->particles()) {
            if (thin) {
                sum += share;
                // With a budget of 2 and 5 alive the share is 0.4, the sums run 0.4, 0.8, 1.2,
                // 1.6, 2.0, and the third and fifth particles are drawn. The small tolerance keeps
                // rounding from losing a particle whose sum lands just under a whole number. The
                // sum runs on across systems.
                if (sum < static_cast<double>(taken) + 1.0 - 1e-9) continue;
                ++taken;
            }
            const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            Color c = p.color;
            if (s.fadeOut) c.a *= 1.0f - t;
            const float size = s.shrink ? p.size * (1.0f - t) : p.size;
            if (c.a <= 0.0f || size <= 0.0f) continue;
            frame.particles.push_back({p.position, size, ToVec4(c)});
        }
    }
}

void FrameBuilder::CollectWorldTexts(RenderFrame& frame, const Camera* camera) {
    QuadBuilder out(frame.worldQuads);
    // The registry, not a walk of the scenes: a crowd of thousands of units must not cost a
    // visit per object each frame.
    for (WorldText* label : WorldText::live()) {
        if (!label->isActiveAndEnabled() || label->text().empty()) continue;
        Font* font = FontFor(label->font());
        if (!font) continue;
        TextLayoutOptions options;
        options.fontSize = label->fontSize();
        options.color = label->color();
        options.alignment = label->alignment();
        options.wordWrap = false;
        // A label has no rectangle, so the layout gets a zero-sized box; this is why word wrap is
        // switched off above.
        const TextLayoutResult layout =
            LayoutText(*font, FadeRuns(label->runs(), label->color().a), options, {0.0f, 0.0f});
        const Transform& t = label->transform();
        // Copying the camera's rotation keeps the label parallel to the view plane, rather than
        // turning it towards the camera's position.
        const Quat rotation = label->faceCamera() && camera ? camera->transform().rotation() : t.rotation();
        // Applied right to left: scale, then rotate, then move. The matrix is rebuilt from parts
        // because the rotation may be the camera's instead of the label's own.
        const Mat4 m = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(rotation) *
                       glm::scale(Mat4(1.0f), t.lossyScale());
        // Every outline first, then every glyph, so no letter's outline cuts into its
        // neighbour.
        const bool outlined = label->outlineWidth() > 0.0f && label->outlineColor().a > 0.0f;
        // Pass 0 draws outlines and pass 1 the letters; without an outline the loop starts at 1.
        for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
            const float dilate = pass == 0 ? OutlineDilate(*font, label->outlineWidth()) : 0.0f;
            for (const GlyphQuad& q : layout.quads) {
                // The slant moves only the two corners at max.y, which turns the quad into a
                // leaning parallelogram.
                const Vec3 corners[4] = {Apply(m, q.min), Apply(m, {q.max.x, q.min.y}),
                                         Apply(m, {q.max.x + q.slant, q.max.y}),
                                         Apply(m, {q.min.x + q.slant, q.max.y})};
                // The atlas rectangle is x, y, width, height, and becomes two corners still in
                // atlas pixels: (10, 20, 8, 12) gives (10, 20, 18, 32). FinishTextCoordinates
                // divides them by the atlas size later.
                const Vec4 uv = {q.atlasRect.x, q.atlasRect.y, q.atlasRect.x + q.atlasRect.z,
                                 q.atlasRect.y + q.atlasRect.w};
                const Vec4 colour = pass == 0 ? Faded(label->outlineColor(), label->color().a) : ToVec4(q.color);
                out.AddQuad(font->atlas(), true, corners, uv, colour, dilate);
            }
        }
    }
}

void FrameBuilder::CollectUi(RenderFrame& frame) {
    QuadBuilder out(frame.overlay);
    // Quads are appended in the order graphics are visited, so images and texts must share this
    // one walk to overlap correctly. Graphics of other kinds add nothing.
    ForEachGraphicInDrawOrder([&](Graphic& graphic, Canvas&) {
        if (auto* image = dynamic_cast<Image*>(&graphic)) {
            AddImage(out, *image);
        } else if (auto* text = dynamic_cast<Text*>(&graphic)) {
            AddText(out, *text);
        }
    });
}

void FrameBuilder::AddImage(QuadBuilder& out, Image& image) {
    const Color color = image.drawColor();
    if (color.a <= 0.0f) return;
    const RectTransform& rt = image.rectTransform();
    const Mat4& m = rt.localToWorldMatrix();
    Rect r = rt.rect();
    // The rectangle's sides are divisors below, both for the aspect ratio and for the texture
    // coordinates.
    if (r.width == 0.0f || r.height == 0.0f) return;

    TexturePtr texture;
    Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (top), u1, v1 (bottom)
    if (const SpritePtr& sprite = image.sprite()) {
        texture = textures_.Get(sprite->path);
        const Rect& g = sprite->region;  // normalized, y up from the picture's bottom
        // Flips v, as the region is measured from the bottom: a region with y 0 and height 0.25
        // gets v 0.75 at its top and 1 at its bottom.
        uv = {g.x, 1.0f - (g.y + g.height), g.x + g.width, 1.0f - g.y};
        if (image.preserveAspect() && texture && texture->height() > 0) {
            const float spriteAspect = (g.width * static_cast<float>(texture->width())) /
                                       std::max(1e-6f, g.height * static_cast<float>(texture->height()));
            const float rectAspect = r.width / r.height;
            // A sprite twice as wide as tall in a 100 x 100 rectangle becomes 100 x 50, moved up
            // by 25 to stay centred. Since `r` itself changes, slicing and fills below work on the
            // fitted rectangle.
            if (spriteAspect > rectAspect) {
                const float h = r.width / spriteAspect;
                r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
            } else {
                const float w = r.height * spriteAspect;
                r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
            }
        }
    }
    const Vec4 c = ToVec4(color);
    // A local point of the rectangle and its texture coordinate.
    auto vertex = [&](const Vec2& p) {
        // Coordinates are taken relative to the whole of `r`, even for a point of a smaller quad,
        // so a partial fill crops the picture instead of squeezing it. Local y points up, so fy =
        // 0 maps to the bottom v.
        const float fx = (p.x - r.x) / r.width, fy = (p.y - r.y) / r.height;
        return QuadVertex{Apply(m, p), {uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy}, c};
    };
    auto quad = [&](const Rect& q) {
        const QuadVertex a = vertex(q.min()), b = vertex({q.xMax(), q.y}), cc = vertex(q.max()),
                         d = vertex({q.x, q.yMax()});
        out.AddTriangle(texture, false, a, b, cc);
        out.AddTriangle(texture, false, a, cc, d);
    };

    if (image.type() == ImageType::Sliced && texture && image.sprite() && texture->width() > 0 &&
        texture->height() > 0) {
        const SpritePtr& sprite = image.sprite();
        const Vec4 b = sprite->border;  // left, bottom, right, top in pixels
        // Without borders there is nothing to slice, and the image falls through to the plain quad
        // below.
        if (b.x + b.y + b.z + b.w > 0.0f) {
            const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
            // Border sizes in canvas units, cut down evenly when the rectangle is smaller.
            float l = b.x * image.borderScale(), rr = b.z * image.borderScale();
            float bo = b.y * image.borderScale(), t = b.w * image.borderScale();
            // Left and right borders of 30 each in a width of 40 are scaled by 2/3 to 20 each, so
            // they meet without overlapping and the middle column vanishes.
            const float sx = l + rr > r.width ? r.width / (l + rr) : 1.0f;
            const float sy = bo + t > r.height ? r.height / (bo + t) : 1.0f;
            l *= sx, rr *= sx, bo *= sy, t *= sy;
            const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
            const float ys[4] = {r.y, r.y + bo, r.yMax() - t, r.yMax()};
            // uv: u runs left to right; v runs top (uv.y) to bottom (uv.w) of the region.
            const float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
            const float vs[4] = {uv.w, uv.w - b.y / th, uv.y + b.w / th, uv.y};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    // Drops cells with no area, such as those of a zero border or a middle
                    // squeezed out by the scaling above.
                    if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                    const QuadVertex a{Apply(m, {xs[i], ys[j]}), {us[i], vs[j]}, c};
                    const QuadVertex bq{Apply(m, {xs[i + 1], ys[j]}), {us[i + 1], vs[j]}, c};
                    const QuadVertex cq{Apply(m, {xs[i + 1], ys[j + 1]}), {us[i + 1], vs[j + 1]}, c};
                    const QuadVertex d{Apply(m, {xs[i], ys[j + 1]}), {us[i], vs[j + 1]}, c};
                    out.AddTriangle(texture, false, a, bq, cq);
                    out.AddTriangle(texture, false, a, cq, d);
                }
            }
            return;
        }
    }
    // Also takes sliced images that had no usable border, and fills that are complete, which need
    // no cutting.
    if (image.type() != ImageType::Filled || image.fillAmount() >= 1.0f) {
        quad(r);
        return;
    }
    const float fill = image.fillAmount();
    if (fill <= 0.0f) return;
    switch (image.fillMethod()) {
        case FillMethod::Horizontal: {
            const float w = r.width * fill;
            // Origin 1 fills from the right edge; any other value fills from the left. The
            // vertical case treats 1 as the top in the same way.
            quad(image.fillOrigin() == 1 ? Rect{r.xMax() - w, r.y, w, r.height} : Rect{r.x, r.y, w, r.height});
            break;
        }
        case FillMethod::Vertical: {
            const float h = r.height * fill;
            quad(image.fillOrigin() == 1 ? Rect{r.x, r.yMax() - h, r.width, h} : Rect{r.x, r.y, r.width, h});
            break;
        }
        case FillMethod::Radial360: {
            // A fan from the centre over the part of the rectangle the sweep has covered.
            const Vec2 centre = r.center();
            const Vec2 half = r.size() * 0.5f;
            // Starting angles for origins 0 to 3 are bottom, right, top and left, with y up.
            // Angles grow counterclockwise, so a clockwise sweep runs with a negative direction.
            const float origins[4] = {-0.25f * kTwoPi, 0.0f, 0.25f * kTwoPi, 0.5f * kTwoPi};
            const float a0 = origins[std::clamp(image.fillOrigin(), 0, 3)];
            const float sweep = fill * kTwoPi;
            const float dir = image.fillClockwise() ? -1.0f : 1.0f;
            auto edgePoint = [&](float a) {
                const Vec2 d(std::cos(a), std::sin(a));
                // The ray from the centre leaves through whichever side it meets first. At 45
                // degrees with half sizes 50 and 20, tx is about 70.7 and ty about 28.3, so the
                // point is (20, 20) from the centre. The huge fallback rules out a side the ray
                // runs parallel to.
                const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
                const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
                return centre + d * std::min(tx, ty);
            };
            std::vector<std::pair<float, Vec2>> boundary;  // (progress along the sweep, point)
            boundary.emplace_back(0.0f, edgePoint(a0));
            const Vec2 corners[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
            // Corners inside the sweep must join the boundary, or straight chords would cut them
            // off. On a square, a clockwise quarter from the top picks up only the top-right
            // corner, at 45 of 90 degrees, and yields two triangles.
            for (const Vec2& k : corners) {
                const float ak = std::atan2(k.y - centre.y, k.x - centre.x);
                float progress = std::fmod(dir * (ak - a0), kTwoPi);
                // fmod keeps the sign of its input, so negative results are wrapped into the range
                // of one turn. A corner exactly at either end is left out, since the end points
                // already cover it.
                if (progress < 0.0f) progress += kTwoPi;
                if (progress > 0.0f && progress < sweep) boundary.emplace_back(progress, k);
            }
            boundary.emplace_back(sweep, edgePoint(a0 + dir * sweep));
            // Corners were added in a fixed order, while the fan needs neighbours along the sweep.
            std::sort(boundary.begin(), boundary.end(),
                      [](const auto& x, const auto& y) { return x.first < y.first; });
            const QuadVertex mid = vertex(centre);
            for (std::size_t i = 0; i + 1 < boundary.size(); ++i) {
                out.AddTriangle(texture, false, mid, vertex(boundary[i].second), vertex(boundary[i + 1].second));
            }
            break;
        }
    }
}

void FrameBuilder::AddText(QuadBuilder& out, Text& text) {
    if (text.text().empty()) return;
    const Color color = text.drawColor();
    if (color.a <= 0.0f) return;
    Font* font = FontFor(text.font());
    if (!font) return;
    const RectTransform& rt = text.rectTransform();
    const Mat4& m = rt.localToWorldMatrix();
    const Rect r = rt.rect();
    TextLayoutOptions options;
    options.fontSize = text.fontSize();
    options.color = color;
    options.alignment = text.alignment();
    options.lineSpacing = text.lineSpacing();
    // The layout works within a box of the rectangle's size, so the quads are shifted by the
    // rectangle's minimum corner below to reach local space.
    const TextLayoutResult layout = LayoutText(*font, FadeRuns(text.runs(), color.a), options, r.size());
    // Every outline first, then every glyph, so no letter's outline cuts into its neighbour.
    const bool outlined = text.outlineWidth() > 0.0f && text.outlineColor().a > 0.0f;
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
        const float dilate = pass == 0 ? OutlineDilate(*font, text.outlineWidth()) : 0.0f;
        for (const GlyphQuad& q : layout.quads) {
            const Vec2 lo = q.min + r.min(), hi = q.max + r.min();
            const Vec3 corners[4] = {Apply(m, lo), Apply(m, {hi.x, lo.y}), Apply(m, {hi.x + q.slant, hi.y}),
                                     Apply(m, {lo.x + q.slant, hi.y})};
            const Vec4 uv = {q.atlasRect.x, q.atlasRect.y, q.atlasRect.x + q.atlasRect.z,
                             q.atlasRect.y + q.atlasRect.w};
            // Glyph colours already carry the graphic's alpha, through the options and the faded
            // runs. The outline colour doesn't, so it is multiplied in here.
            const Vec4 colour = pass == 0 ? Faded(text.outlineColor(), color.a) : ToVec4(q.color);
            out.AddQuad(font->atlas(), true, corners, uv, colour, dilate);
        }
    }
}

void FrameBuilder::FinishTextCoordinates(std::vector<QuadBatch>& batches) {
    // Flushing comes before the texture sizes are read, so the division uses the atlas as it
    // stands after the new characters have gone in.
    for (auto& [name, font] : fonts_)
        if (font) font->Flush();
    for (QuadBatch& b : batches) {
        // Image quads already have normalized coordinates and are passed over. The division is
        // done in place, so each list may go through here only once per fill; Build clears both
        // lists before collecting again.
        if (!b.distanceField || !b.texture) continue;
        const Vec2 size(static_cast<float>(b.texture->width()), static_cast<float>(b.texture->height()));
        for (QuadVertex& v : b.vertices) v.uv /= size;
    }
}

}  // namespace Eng
