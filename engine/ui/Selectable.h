// Base of the interactive widgets: interactable flag, state colours, pointer states.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Eng {

// The tints a widget puts on its target graphic in each state.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.95f, 0.95f, 0.95f, 1.0f};
    Color pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    Color disabledColor{0.8f, 0.8f, 0.8f, 0.5f};
    float colorMultiplier = 1.0f;
    // Seconds (unscaled) to blend from one state's tint to the next; 0 switches at once.
    float fadeDuration = 0.1f;
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

// The target graphic is the graphic on the widget's own object unless another is set. A
// widget is interactable when its flag is set, it is active and enabled, and every canvas
// group above lets it interact; otherwise it shows the disabled tint and ignores pointers.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool IsInteractable() const;

    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& value);

    // How far the widget shrinks while it is held (1: not at all, 0.93: a button that gives
    // under the finger; at least 0.1). It eases in and out in about 0.1 s of unscaled time, as a factor on the
    // object's own scale, so a tween on that scale still works alongside.
    float pressedScale() const { return pressedScale_; }
    void SetPressedScale(float value) { pressedScale_ = value < 0.1f ? 0.1f : value; }

    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    SelectionState currentState() const;
    // The tint the state asks for now (before any fade).
    Color stateTint() const;

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerEnter(PointerEventData& event) override;
    void OnPointerExit(PointerEventData& event) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    bool pressed() const { return pressed_; }
    // Brings the target graphic's tint towards the state's tint; `instant` skips the fade.
    void RefreshTint(bool instant);
    void ApplyPressScale(float factor);

private:
    bool interactable_ = true;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool pressed_ = false;
    bool hovered_ = false;
    Color fadeFrom_ = Color::White();
    Color fadeTo_ = Color::White();
    float fadeElapsed_ = 0.0f;
    bool fading_ = false;
    float pressedScale_ = 1.0f;
    float appliedScale_ = 1.0f;  // the press factor now on the object's scale
};

}  // namespace Eng
