// State colours and pointer states of interactive widgets.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace Eng {

namespace {

// Turns the pointer flags, the interactable flag and the canvas group state into one state, and
// that state into a tint on the target graphic. Setters and pointer handlers change a flag and
// call RefreshTint, which either sets the tint at once or records a fade. Update then advances
// that fade and eases the press scale. Disabling drops both pointer flags and ends any fade.
Color Scaled(const Color& c, float m) {
    return {std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f),
            std::min(c.a * m, 1.0f)};
}

}  // namespace

void Selectable::Awake() {
    if (!targetGraphic_.IsAlive())
        if (auto* g = GetComponent<Graphic>()) targetGraphic_ = g;
}

Graphic* Selectable::targetGraphic() const { return targetGraphic_.Get(); }

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Drops a held press, so the widget doesn't come back as pressed when it is made interactable
    // again.
    if (!value) pressed_ = false;
    RefreshTint(false);
}

void Selectable::SetColors(const ColorBlock& value) {
    colors_ = value;
    RefreshTint(true);
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && EffectiveGroupState(gameObject()).interactable;
}

SelectionState Selectable::currentState() const {
    // The order of the tests is the priority: disabled hides a press, and a press hides hovering.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::stateTint() const {
    switch (currentState()) {
        case SelectionState::Normal: return Scaled(colors_.normalColor, colors_.colorMultiplier);
        case SelectionState::Highlighted:
            return Scaled(colors_.highlightedColor, colors_.colorMultiplier);
        case SelectionState::Pressed: return Scaled(colors_.pressedColor, colors_.colorMultiplier);
        case SelectionState::Disabled:
            return Scaled(colors_.disabledColor, colors_.colorMultiplier);
    }
    return Color::White();
}

void Selectable::RefreshTint(bool instant) {
    Graphic* g = targetGraphic();
    if (!g) return;
    const Color want = stateTint();
    if (instant || colors_.fadeDuration <= 0.0f || !isActiveAndEnabled()) {
        g->SetTint(want);
        fading_ = false;
        return;
    }
    // Update calls this every frame, so restarting a fade that already heads for this tint would
    // hold it at its start.
    if (fading_ && fadeTo_ == want) return;
    if (!fading_ && g->tint() == want) return;
    // Starting from the tint now on the graphic avoids a jump when a new state interrupts a fade.
    fadeFrom_ = g->tint();
    fadeTo_ = want;
    fadeElapsed_ = 0.0f;
    fading_ = true;
}

void Selectable::ApplyPressScale(float factor) {
    if (factor == appliedScale_) return;
    Transform& t = transform();
    // Dividing by the old factor first keeps the object's own scale: 2.0 pressed to 0.93 becomes
    // 1.86, and 1.86 / 0.93 * 1 restores 2.0.
    t.SetLocalScale(t.localScale() / appliedScale_ * factor);
    appliedScale_ = factor;
}

void Selectable::Update() {
    // A canvas group above may have changed the interactable state without telling us.
    RefreshTint(false);
    const float wantScale = currentState() == SelectionState::Pressed ? pressedScale_ : 1.0f;
    if (appliedScale_ != wantScale) {
        const float dt = static_cast<float>(Time::unscaledDeltaTime());
        // The step depends on elapsed time, not on frame count: about 63% of the gap closes in
        // 0.035 s.
        float next = appliedScale_ + (wantScale - appliedScale_) * (1.0f - std::exp(-dt / 0.035f));
        // The easing only approaches its target, so the last 0.001 is snapped to end it.
        if (std::abs(next - wantScale) < 1e-3f) next = wantScale;
        ApplyPressScale(next);
    }
    if (!fading_) return;
    Graphic* g = targetGraphic();
    if (!g) {
        fading_ = false;
        return;
    }
    fadeElapsed_ += static_cast<float>(Time::unscaledDeltaTime());
    // The duration is above zero here: RefreshTint starts no fade otherwise, and SetColors ends a
    // running one.
    const float t = std::clamp(fadeElapsed_ / colors_.fadeDuration, 0.0f, 1.0f);
    g->SetTint(Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1.0f) fading_ = false;
}

void Selectable::OnEnable() { RefreshTint(true); }

void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    ApplyPressScale(1.0f);
    // A switched-off widget no longer drives its graphic: leave it in the plain tint.
    if (Graphic* g = targetGraphic())
        g->SetTint(Scaled(colors_.normalColor, colors_.colorMultiplier));
    fading_ = false;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshTint(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshTint(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    RefreshTint(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    RefreshTint(false);
}

}  // namespace Eng
