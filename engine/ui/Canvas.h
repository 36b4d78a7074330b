// Screen-space canvas: the root of a UI tree, scaled from a reference resolution.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveList.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace Eng {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// A Canvas on an object with no canvas above it is a root canvas: it drives its own
// RectTransform to cover the screen. Its world space is screen pixels, origin at the lower
// left, y up (pointer positions use the same convention). With ScaleWithScreenSize one canvas
// unit is `scaleFactor()` pixels, blended in log space between the width ratio (match 0) and
// the height ratio (match 1) of the screen to the reference resolution.
//
// A Canvas below another canvas only groups: it draws and is hit in the hierarchy order of
// its root canvas.
//
// Order: root canvases draw in ascending `sortingOrder`, ties in hierarchy order (scenes in
// load order, then depth first). Within a canvas, parents draw before children and siblings
// in sibling order; the last drawn is the topmost for pointer hits.
//
// Every active and enabled canvas is kept in a registry (live()), so finding the root
// canvases costs in proportion to the number of canvases, not to the size of the scenes.
// NOTE: a class derived from Canvas that overrides OnEnable or OnDisable must call the base
// versions, or it drops out of (or lingers in) the registry.
class Canvas : public Component {
public:
    Canvas() = default;
    ~Canvas() override;

    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int value) { sortingOrder_ = value; }

    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void SetScaleMode(CanvasScaleMode mode);
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(const Vec2& value);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float value);
    // For ConstantPixelSize: pixels per canvas unit.
    void SetConstantScaleFactor(float value);

    bool isRootCanvas() const;
    // The outermost canvas above (or at) this one.
    Canvas& rootCanvas();
    // Pixels per canvas unit of the root canvas at the current screen size.
    float scaleFactor() const;
    // The canvas rectangle's size in canvas units (screen size / scale factor).
    Vec2 size() const;
    RectTransform& rectTransform();

    // Drives the root rectangle from the screen and runs the layout groups of the canvas.
    // Runs every frame after LateUpdate; pointer routing and drawing call it first too.
    void UpdateLayout();

    // A screen point in the canvas's local coordinates (centre of the canvas is the origin).
    Vec2 ScreenToCanvasPoint(const Vec2& screenPoint);
    Vec2 CanvasToScreenPoint(const Vec2& canvasPoint);
    // The screen's safe area in the canvas's local coordinates.
    Rect SafeArea();

    // Every enabled root canvas of the open scenes, in draw order (bottom first). The
    // pointers are valid until the next change of the scene tree; do not keep them. Costs
    // in proportion to the number of live canvases (and their depth), not to the scene.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // Every active and enabled canvas, nested ones included, in no particular order. Main
    // thread only; valid until the next enabling, disabling or destruction of a canvas.
    static const std::vector<Canvas*>& live();
    // The root canvas an object draws in, or null.
    static Canvas* RootCanvasOf(const GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:

    LiveList<Canvas> liveEntry_;
    int sortingOrder_ = 0;
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.5f;
    float constantScale_ = 1.0f;
};

}  // namespace Eng
