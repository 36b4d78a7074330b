// Tweens of engine properties: positions, scale, rotation, anchored position, alpha, fill.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Eng {

class Transform;
class RectTransform;
class Graphic;
class CanvasGroup;
class Image;

// Each tween targets the component it animates (see Tween::SetTarget): Tweens::Kill on the
// component (or on its GameObject) stops it, and it ends untouched when the component dies.
// Start values are read when the tween starts.
namespace Tweens {

Tween Move(Transform& transform, const Vec3& end, float duration);       // world position
Tween MoveLocal(Transform& transform, const Vec3& end, float duration);  // local position
Tween Scale(Transform& transform, const Vec3& end, float duration);      // local scale
Tween Scale(Transform& transform, float end, float duration);
Tween ScaleX(Transform& transform, float end, float duration);
// World or local rotation, along the shorter arc.
Tween Rotate(Transform& transform, const Quat& end, float duration);
Tween RotateLocal(Transform& transform, const Quat& end, float duration);
Tween AnchorPosition(RectTransform& rect, const Vec2& end, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween ColorTo(Graphic& graphic, const Color& end, float duration);
Tween Fill(Image& image, float amount, float duration);

}  // namespace Tweens

}  // namespace Eng
