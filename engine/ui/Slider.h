// A value widget dragged along a track.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace Eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// The value lies in [minValue, maxValue] (rounded with wholeNumbers). A press or drag on the
// slider sets the value from the pointer's place along the slider's own rectangle. The fill
// rect is stretched from the start to the value; the handle rect is anchored at the value.
// `onValueChanged` runs after each change of the value.
class Slider : public Selectable, public BeginDragHandler, public DragHandler {
public:
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Keeps the value inside the new range (which notifies when it moved).
    void SetRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool value);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection value);

    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void SetNormalizedValue(float value);

    RectTransform* fillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return handle_.Get(); }
    void SetHandleRect(RectTransform* rect);

    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    void OnPointerDown(PointerEventData& event) override;
    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    float Clamp(float v) const;
    void Apply(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const Vec2& screenPoint);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    float value_ = 0.0f;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
    UiEvent<float> onValueChanged_;
};

}  // namespace Eng
