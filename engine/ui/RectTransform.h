// The transform of UI objects: a rectangle laid out against its parent's rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"

namespace Eng {

class Canvas;

// The rectangle is defined in the parent's rectangle by two anchors (normalized corners of
// the parent rectangle), a size delta (what the rectangle adds to the distance between the
// anchors), a pivot (normalized point of the own rectangle that the position refers to) and
// an anchored position (the pivot's offset from the anchors' reference point).
//
// The Transform's local position stays the single source of truth for the position:
// anchoredPosition() is derived from it, and setting it writes the local position. When the
// parent's rectangle changes (its size, anchors or pivot, a new screen size), the children
// are moved so that their anchored positions stay as they were. Tweens may therefore move a
// rect either way (local position or anchored position) and both views stay consistent.
//
// A RectTransform under a parent that is not one lays out against an empty rectangle at the
// parent's origin. The root of a screen-space canvas is driven by its Canvas.
class RectTransform : public Transform {
public:
    RectTransform() = default;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // These keep the anchored position (the rectangle moves with its new anchors or pivot).
    void SetAnchorMin(const Vec2& value);
    void SetAnchorMax(const Vec2& value);
    void SetAnchors(const Vec2& min, const Vec2& max);
    void SetPivot(const Vec2& value);
    void SetSizeDelta(const Vec2& value);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(const Vec2& value);

    // The rectangle in its own local space (the pivot is the origin).
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    // Sets the width (axis 0) or height (axis 1) by adjusting the size delta.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Fills the whole parent: anchors (0,0)-(1,1), no size delta, no offset.
    void Stretch();
    // Fills the part of the parent between the two anchors: no size delta, no offset.
    void Stretch(const Vec2& anchorMin, const Vec2& anchorMax);

    // The parent's rectangle in the parent's local space (empty when the parent is no rect).
    Rect parentRect() const;

    // Corners in world space, counter-clockwise from the lower left: lower left, upper left,
    // upper right, lower right. On a screen-space canvas world space is screen pixels.
    std::array<Vec3, 4> GetWorldCorners() const;
    // The world-space point of a normalized position in the rectangle ((0.5, 0.5): centre).
    Vec3 WorldPointAt(const Vec2& normalized) const;

    // The point of the rectangle's plane under a screen point, in local coordinates, for a
    // screen-space canvas (world space = screen pixels, looking along +z). Null when the
    // plane is edge-on to the screen.
    std::optional<Vec2> ScreenPointToLocalPoint(const Vec2& screenPoint) const;
    // Whether the rectangle contains the screen point.
    bool ContainsScreenPoint(const Vec2& screenPoint) const;

    // The root screen-space canvas this rect belongs to, or null.
    Canvas* canvas() const;

protected:
    // Under a new parent the rectangle keeps its local position and is sized against the new
    // parent's rectangle; its children follow the new size as they follow any change of it
    // (a template built detached and instantiated under a canvas lays out against the canvas).
    void OnParentChanged() override { FollowParentRect(); }

private:
    friend class Canvas;

    Vec2 LiveAnchorReference() const;
    std::uint64_t ParentId() const;
    // Records the anchor reference point the current local position refers to.
    void EnsureReference() const;
    // Prepares (before) and carries out (after) a change of this rectangle: children keep
    // their anchored positions.
    void CaptureSubtree() const;
    void AfterRectChange();
    void FollowParentRect();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};

    mutable Vec2 reference_{0.0f};
    mutable std::uint64_t referenceParent_ = 0;
    mutable bool referenceValid_ = false;
};

// The object's RectTransform, replacing its plain Transform first if it has none.
RectTransform& EnsureRectTransform(GameObject& object);
// The object's RectTransform, or null.
RectTransform* GetRectTransform(const GameObject& object);

}  // namespace Eng
