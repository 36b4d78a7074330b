// Slider value, pointer dragging and fill/handle placement.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace Eng {

namespace {

// Keeps a number within a range and mirrors it in the anchors of the fill and the handle. Value
// changes pass through Apply, which clamps, stores and moves the visuals before it notifies, so a
// listener finds the slider up to date. A press or drag becomes a fraction of the track in
// SetFromPointer and reaches Apply through SetNormalizedValue.
bool Horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

}  // namespace

float Slider::Clamp(float v) const {
    // The range may be given backwards, while std::clamp needs its lower bound first.
    const float lo = std::min(min_, max_);
    const float hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    Apply(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    wholeNumbers_ = value;
    Apply(value_, true);
}

void Slider::SetDirection(SliderDirection value) {
    direction_ = value;
    UpdateVisuals();
}

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start.
    if (std::abs(max_ - min_) < 1e-12f) return 0.0f;
    // A backward range works too: from 10 to 0, the value 8 gives -2 / -10 = 0.2.
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float value) { SetValue(min_ + (max_ - min_) * value); }

void Slider::Apply(float v, bool notify) {
    const float clamped = Clamp(v);
    // Compared after clamping: setting 5 on a 0 to 1 slider already at 1 notifies nobody.
    const bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(value_);
}

void Slider::SetFillRect(RectTransform* rect) {
    fill_ = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    handle_ = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool h = Horizontal(direction_);
    const bool rev = Reversed(direction_);
    if (RectTransform* fill = fill_.Get()) {
        Vec2 amin{0.0f, 0.0f};
        Vec2 amax{1.0f, 1.0f};
        const int axis = h ? 0 : 1;
        // A reversed fill grows from the far end: at 0.3 it spans 0.7 to 1.
        if (rev) amin[axis] = 1.0f - n;
        else amax[axis] = n;
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handle_.Get()) {
        Vec2 amin{0.0f, 0.0f};
        Vec2 amax{1.0f, 1.0f};
        const int axis = h ? 0 : 1;
        const float at = rev ? 1.0f - n : n;
        // Equal anchors pin the handle to one point along the track, while it still spans the
        // other axis.
        amin[axis] = at;
        amax[axis] = at;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::SetFromPointer(const Vec2& screenPoint) {
    RectTransform& rt = EnsureRectTransform(gameObject());
    const auto local = rt.ScreenPointToLocalPoint(screenPoint);
    if (!local) return;
    const Rect r = rt.rect();
    const bool h = Horizontal(direction_);
    const float extent = h ? r.width : r.height;
    if (extent <= 0.0f) return;
    float t = h ? (local->x - r.x) / extent : (local->y - r.y) / extent;
    t = std::clamp(t, 0.0f, 1.0f);
    // The fraction was measured from the low edge: right to left, a press at 0.25 means 0.75, or
    // 7.5 on a 0 to 10 range.
    if (Reversed(direction_)) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    // Checked again because the base handler doesn't report whether it took the press.
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnBeginDrag(PointerEventData& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(PointerEventData& event) {
    if (IsInteractable()) SetFromPointer(event.position);
}

}  // namespace Eng
