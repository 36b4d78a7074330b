// Base of everything a canvas draws (images, texts): colour and pointer hits.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace Eng {

class Canvas;

// A graphic draws its RectTransform's rectangle. The colour a renderer uses is `drawColor()`:
// the graphic's colour times the tint of the widget that drives it (a button's state colour),
// with the alpha of the canvas groups above multiplied in.
//
// A graphic is hit by the pointer when it is active and enabled, a raycast target, not under
// a canvas group that lets pointers through, and its rectangle contains the point.
class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(const Color& value) { color_ = value; }
    float alpha() const { return color_.a; }
    void SetAlpha(float value) { color_.a = value; }

    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    // Set by the widget whose target graphic this is; white when none.
    Color tint() const { return tint_; }
    void SetTint(const Color& value) { tint_ = value; }

    Color drawColor() const;
    RectTransform& rectTransform() const { return EnsureRectTransform(gameObject()); }
    Canvas* canvas() const;

    // Whether a pointer at the screen point hits this graphic (see above).
    virtual bool Raycast(const Vec2& screenPoint) const;

    void Awake() override;

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace Eng
