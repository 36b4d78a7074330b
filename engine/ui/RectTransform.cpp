// Rectangle layout of UI transforms against their parents.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/ui/Canvas.h"

namespace Eng {

namespace {

// Null both for a root and for a parent with a plain Transform; callers then lay out against an
// empty rectangle.
const RectTransform* ParentRectTransform(const Transform& t) {
    return t.parent() ? dynamic_cast<const RectTransform*>(t.parent()) : nullptr;
}

}  // namespace

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* rt = dynamic_cast<RectTransform*>(&object.transform())) return *rt;
    return object.AddComponent<RectTransform>();
}

RectTransform* GetRectTransform(const GameObject& object) {
    return dynamic_cast<RectTransform*>(&object.transform());
}

Rect RectTransform::parentRect() const {
    const RectTransform* p = ParentRectTransform(*this);
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    const Rect pr = parentRect();
    // Anchors 0 to 1 in a parent 800 wide with a size delta of -20 give a width of 780; with pivot
    // 0.5 the rectangle then starts at x = -390.
    const Vec2 size = (anchorMax_ - anchorMin_) * pr.size() + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// The point, in the parent's local space, from which the anchored position is measured. For a
// parent spanning x -400 to 400 and anchors 0.25 to 0.75, the anchors lie at -200 and 200; pivot 0
// picks -200, pivot 0.5 picks 0.
Vec2 RectTransform::LiveAnchorReference() const {
    const Rect pr = parentRect();
    const Vec2 amin = pr.min() + anchorMin_ * pr.size();
    const Vec2 amax = pr.min() + anchorMax_ * pr.size();
    return amin + (amax - amin) * pivot_;
}

std::uint64_t RectTransform::ParentId() const {
    const Transform* p = parent();
    return p ? p->instanceId() : 0;
}

// Once recorded, the reference stays fixed until this rectangle's own anchors or pivot change,
// FollowParentRect runs, or the parent is another one. That lets FollowParentRect compare the old
// point with the live one.
void RectTransform::EnsureReference() const {
    const std::uint64_t pid = ParentId();
    if (referenceValid_ && referenceParent_ == pid) return;
    // First use, or a new parent: the local position as it stands is taken at face value.
    reference_ = LiveAnchorReference();
    referenceParent_ = pid;
    referenceValid_ = true;
}

Vec2 RectTransform::anchoredPosition() const {
    EnsureReference();
    // Measured from the recorded reference, not the live one, because the local position was
    // written against the recorded one.
    return Vec2(localPosition()) - reference_;
}

void RectTransform::SetAnchoredPosition(const Vec2& value) {
    EnsureReference();
    const Vec3 lp = localPosition();
    SetLocalPosition({reference_.x + value.x, reference_.y + value.y, lp.z});
}

// Must run before this rectangle changes. A descendant without a recorded reference would
// otherwise first record it after the change and stay put instead of following. The walk does not
// go below a child that has no RectTransform.
void RectTransform::CaptureSubtree() const {
    if (!attached()) return;
    for (const auto& child : gameObject().children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(&child->transform())) {
            rt->EnsureReference();
            rt->CaptureSubtree();
        }
    }
}

void RectTransform::FollowParentRect() {
    const Vec2 live = LiveAnchorReference();
    const std::uint64_t pid = ParentId();
    // If the reference moved under the same parent, the local position moves by the same amount. A
    // parent with pivot 0.5 widened from 800 to 1000 moves a right-edge reference from 400 to 500;
    // a child at local x 380 goes to 480 and its anchored x stays -20.
    if (referenceValid_ && referenceParent_ == pid && live != reference_) {
        const Vec3 lp = localPosition();
        const Vec2 delta = live - reference_;
        reference_ = live;
        SetLocalPosition({lp.x + delta.x, lp.y + delta.y, lp.z});
    } else {
        // First use, a new parent or an unmoved reference: only the record is renewed, the local
        // position stays.
        reference_ = live;
        referenceParent_ = pid;
        referenceValid_ = true;
    }
    // Needed even if this rectangle did not move: with stretched anchors its size may have
    // changed, which moves its children's references.
    AfterRectChange();
}

void RectTransform::AfterRectChange() {
    if (!attached()) return;
    // Each child passes the change on to its own children through FollowParentRect.
    for (const auto& child : gameObject().children())
        if (auto* rt = dynamic_cast<RectTransform*>(&child->transform())) rt->FollowParentRect();
}

void RectTransform::SetAnchorMin(const Vec2& value) { SetAnchors(value, anchorMax_); }
void RectTransform::SetAnchorMax(const Vec2& value) { SetAnchors(anchorMin_, value); }

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    // Read before the anchors change, while the recorded reference still matches the local
    // position.
    const Vec2 ap = anchoredPosition();
    CaptureSubtree();
    anchorMin_ = min;
    anchorMax_ = max;
    // Renewed by hand, because EnsureReference sees the same parent and would keep the old point.
    reference_ = LiveAnchorReference();
    SetAnchoredPosition(ap);
    AfterRectChange();
}

void RectTransform::SetPivot(const Vec2& value) {
    if (value == pivot_) return;
    const Vec2 ap = anchoredPosition();
    // The children are affected too: the pivot is the origin of the local space, so a new one
    // shifts the rectangle their anchors refer to.
    CaptureSubtree();
    pivot_ = value;
    reference_ = LiveAnchorReference();
    SetAnchoredPosition(ap);
    AfterRectChange();
}

// The own position needs no correction, since the anchor reference depends on the parent's
// rectangle, the anchors and the pivot, but not on the size delta.
void RectTransform::SetSizeDelta(const Vec2& value) {
    if (value == sizeDelta_) return;
    CaptureSubtree();
    sizeDelta_ = value;
    AfterRectChange();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect pr = parentRect();
    Vec2 delta = sizeDelta_;
    const int i = axis == 0 ? 0 : 1;
    // Solves the size formula of rect() for the delta: in a parent 800 wide with anchors 0.25 to
    // 0.75, a width of 500 needs a delta of 100.
    delta[i] = size - (anchorMax_[i] - anchorMin_[i]) * pr.size()[i];
    SetSizeDelta(delta);
}

void RectTransform::Stretch() { Stretch({0.0f, 0.0f}, {1.0f, 1.0f}); }

void RectTransform::Stretch(const Vec2& anchorMin, const Vec2& anchorMax) {
    SetAnchors(anchorMin, anchorMax);
    SetSizeDelta({0.0f, 0.0f});
    // SetAnchors preserves the old anchored position, so the offset has to be cleared separately.
    SetAnchoredPosition({0.0f, 0.0f});
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    const Rect r = rect();
    return {TransformPoint({r.x, r.y, 0.0f}), TransformPoint({r.x, r.yMax(), 0.0f}),
            TransformPoint({r.xMax(), r.yMax(), 0.0f}), TransformPoint({r.xMax(), r.y, 0.0f})};
}

Vec3 RectTransform::WorldPointAt(const Vec2& normalized) const {
    const Rect r = rect();
    return TransformPoint({r.x + r.width * normalized.x, r.y + r.height * normalized.y, 0.0f});
}

std::optional<Vec2> RectTransform::ScreenPointToLocalPoint(const Vec2& screenPoint) const {
    // A ray from the viewer through the screen point, along +z, met with the plane z = 0
    // of this rectangle's local space.
    const Mat4 inv = worldToLocalMatrix();
    // The w of 1 applies the translation to the point; the direction below has w 0 and takes only
    // rotation and scale.
    const Vec3 origin = Vec3(inv * Vec4(screenPoint.x, screenPoint.y, 0.0f, 1.0f));
    const Vec3 dir = Vec3(inv * Vec4(0.0f, 0.0f, 1.0f, 0.0f));
    if (std::abs(dir.z) < 1e-6f) return std::nullopt;
    // Solves origin.z + t * dir.z = 0. A negative `t` is accepted, so the plane may lie on either
    // side of the screen.
    const float t = -origin.z / dir.z;
    const Vec3 p = origin + dir * t;
    return Vec2(p.x, p.y);
}

bool RectTransform::ContainsScreenPoint(const Vec2& screenPoint) const {
    const auto local = ScreenPointToLocalPoint(screenPoint);
    return local && rect().Contains(*local);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Keeps walking after a match, so of nested canvases the outermost is returned; the search
    // includes this object itself.
    for (GameObject* go = &gameObject(); go; go = go->parent())
        if (auto* c = go->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace Eng
