// Screen-space canvas: driving the root rectangle, scaling, ordering.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutGroup.h"

namespace Eng {

namespace {

// An object's place in hierarchy order: its scene among the open scenes in load order (the
// scene of objects kept across loads after them), then the sibling indices from its root
// down. Comparing two keys lexicographically puts a parent before its children and siblings
// in sibling order, as a depth-first walk of the scenes meets them. Empty for an object that
// lies in none of the engine's scenes.
std::vector<int> HierarchyKey(const GameObject& object, SceneManager& scenes) {
    // Built from the object upwards and reversed at the end. The third child of the second root in
    // the first scene collects 2, 1, 0 and returns {0, 1, 2}.
    std::vector<int> key;
    const GameObject* top = &object;
    for (const GameObject* go = &object; go; go = go->parent()) {
        key.push_back(go->siblingIndex());
        top = go;
    }
    const Scene* scene = top->scene();
    int sceneIndex = -1;
    if (scene && scene == &scenes.dontDestroyOnLoadScene()) sceneIndex = static_cast<int>(scenes.sceneCount());
    for (std::size_t i = 0; scene && sceneIndex < 0 && i < scenes.sceneCount(); ++i)
        if (&scenes.GetSceneAt(i) == scene) sceneIndex = static_cast<int>(i);
    // A real key has at least two entries, the scene and one sibling index, so an empty one cannot
    // be mistaken for a place.
    if (sceneIndex < 0) return {};
    key.push_back(sceneIndex);
    std::reverse(key.begin(), key.end());
    return key;
}

}  // namespace

const std::vector<Canvas*>& Canvas::live() { return LiveList<Canvas>::All(); }

Canvas::~Canvas() = default;

void Canvas::OnEnable() {
    liveEntry_.Join(this);
}

void Canvas::OnDisable() { liveEntry_.Leave(); }

void Canvas::SetScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }
void Canvas::SetReferenceResolution(const Vec2& value) { referenceResolution_ = value; }
void Canvas::SetMatchWidthOrHeight(float value) { match_ = std::clamp(value, 0.0f, 1.0f); }
// Zero, negative and NaN values become 1, since size() divides by the scale.
void Canvas::SetConstantScaleFactor(float value) { constantScale_ = value > 0.0f ? value : 1.0f; }

// Any canvas above counts, with no check of whether it is enabled, so disabling an outer canvas
// does not turn an inner one into a root.
bool Canvas::isRootCanvas() const {
    for (GameObject* go = gameObject().parent(); go; go = go->parent())
        if (go->GetComponent<Canvas>()) return false;
    return true;
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    // Does not stop at the first canvas found: the last one met on the way up is the outermost.
    for (GameObject* go = gameObject().parent(); go; go = go->parent())
        if (auto* c = go->GetComponent<Canvas>()) root = c;
    return *root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    for (GameObject* go = gameObject().parent(); go; go = go->parent())
        if (auto* c = go->GetComponent<Canvas>()) root = c;
    if (root->scaleMode_ == CanvasScaleMode::ConstantPixelSize) return root->constantScale_;
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // Without a usable screen or reference size the logarithms below would not be finite, so the
    // scale falls back to 1.
    if (w <= 0.0f || h <= 0.0f || root->referenceResolution_.x <= 0.0f ||
        root->referenceResolution_.y <= 0.0f)
        return 1.0f;
    const float logW = std::log2(w / root->referenceResolution_.x);
    const float logH = std::log2(h / root->referenceResolution_.y);
    // Blending logarithms lets opposite ratios cancel out. A 2160 x 960 screen against 1080 x 1920
    // gives logs of 1 and -1; at match 0.5 the scale is 1, where averaging the ratios 2 and 0.5
    // would give 1.25.
    return std::exp2(logW + (logH - logW) * root->match_);
}

Vec2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

RectTransform& Canvas::rectTransform() { return EnsureRectTransform(gameObject()); }

void Canvas::Awake() { EnsureRectTransform(gameObject()); }

void Canvas::LateUpdate() {
    // Nested canvases skip this, as the root's pass already covers the layout groups below it.
    if (isRootCanvas()) UpdateLayout();
}

void Canvas::UpdateLayout() {
    Canvas& root = rootCanvas();
    if (&root != this) {
        // Recurses once at most, because the outermost canvas is its own root.
        root.UpdateLayout();
        return;
    }
    RectTransform& rt = rectTransform();
    const float s = scaleFactor();
    const Vec2 canvasSize = size();
    const Vec2 half{0.5f, 0.5f};
    // Here and below, values are written only when they differ, so an unchanged screen causes no
    // writes. The centred pivot puts the local origin at the middle of the canvas, which the point
    // conversions rely on.
    if (rt.anchorMin() != half || rt.anchorMax() != half) rt.SetAnchors(half, half);
    if (rt.pivot() != half) rt.SetPivot(half);
    if (rt.sizeDelta() != canvasSize) rt.SetSizeDelta(canvasSize);
    const Vec3 centre{static_cast<float>(Screen::Width()) * 0.5f,
                      static_cast<float>(Screen::Height()) * 0.5f, 0.0f};
    // Compared with a small tolerance because a position derived through parent transforms may not
    // come back bit for bit.
    if (glm::length(rt.position() - centre) > 1e-4f) rt.SetPosition(centre);
    if (rt.rotation() != kQuatIdentity) rt.SetRotation(kQuatIdentity);
    // Cancels the parent's scale so that the world scale ends up as s: with s = 2 below a parent
    // scaled 0.5, the local scale becomes 4.
    const Vec3 parentScale = rt.parent() ? rt.parent()->lossyScale() : kVec3One;
    const Vec3 wanted{s / parentScale.x, s / parentScale.y, s / parentScale.z};
    if (glm::length(rt.localScale() - wanted) > 1e-6f) rt.SetLocalScale(wanted);

    // Runs after the root rectangle is up to date, so the groups arrange their children within the
    // current size.
    for (LayoutGroup* group : gameObject().GetComponentsInChildren<LayoutGroup>())
        if (group->isActiveAndEnabled()) group->ApplyLayout();
}

Vec2 Canvas::ScreenToCanvasPoint(const Vec2& screenPoint) {
    UpdateLayout();
    const auto p = rectTransform().ScreenPointToLocalPoint(screenPoint);
    // A failed conversion yields the origin, which callers cannot tell from a point at the centre
    // of the canvas.
    return p ? *p : Vec2{0.0f};
}

Vec2 Canvas::CanvasToScreenPoint(const Vec2& canvasPoint) {
    UpdateLayout();
    // World space is screen pixels here, so the transformed point needs no further conversion; z
    // is dropped.
    return Vec2(rectTransform().TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f}));
}

Rect Canvas::SafeArea() {
    const ScreenRect area = Screen::SafeArea();
    // Converts the lower left and upper right corners, the order in which MinMax takes them.
    const Vec2 a = ScreenToCanvasPoint({area.x, area.y});
    const Vec2 b = ScreenToCanvasPoint({area.x + area.width, area.y + area.height});
    return Rect::MinMax(a, b);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    Engine* engine = Engine::TryCurrent();
    if (!engine) return roots;
    struct Entry {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Entry> entries;
    for (Canvas* c : LiveList<Canvas>::All()) {
        if (!c->isRootCanvas()) continue;
        // Keys are computed once per canvas before sorting, rather than walking up the parents in
        // each comparison.
        std::vector<int> key = HierarchyKey(c->gameObject(), engine->scenes());
        // Drops canvases whose object lies in none of the engine's scenes.
        if (!key.empty()) entries.push_back({c, std::move(key)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder_ != b.canvas->sortingOrder_)
            return a.canvas->sortingOrder_ < b.canvas->sortingOrder_;
        return a.key < b.key;
    });
    roots.reserve(entries.size());
    for (const Entry& e : entries) roots.push_back(e.canvas);
    return roots;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* found = nullptr;
    // Starts at the object itself, so a root canvas's own object yields that canvas.
    for (const GameObject* go = &object; go; go = go->parent())
        if (auto* c = go->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace Eng
