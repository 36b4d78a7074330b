// Tweens of engine properties.
#include "engine/tween/TweenShortcuts.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Eng::Tweens {

namespace {

// The getter and setter hold the component as a Ref: the manager checks the target before
// every step, and the Ref keeps a late call harmless anyway.
template <class T, class V, class Get, class Set>
Tween PropertyTween(T& component, const V& end, float duration, Get get, Set set) {
    // Both lambdas capture this Ref by value, so the returned tween can outlive the call without
    // keeping a plain reference to the component.
    Ref<T> ref(component);
    Tween tween = To(
        std::function<V()>([ref, get]() -> V {
            T* c = ref.Get();
            // The getter must return something even when the component is gone. V{} fills that
            // gap, and the setter below then writes nothing.
            return c ? get(*c) : V{};
        }),
        Detail::TweenSetter<V>([ref, set](const V& value) {
            if (T* c = ref.Get()) set(*c, value);
        }),
        end, duration);
    // Set here once for every shortcut below, so each of their tweens can be found and killed
    // through its component.
    tween.SetTarget(component);
    return tween;
}

}  // namespace

// Each step writes a world position, so the path and its end stay fixed in the world even if the
// parent moves meanwhile.
Tween Move(Transform& transform, const Vec3& end, float duration) {
    return PropertyTween(
        transform, end, duration, [](Transform& t) { return t.position(); },
        [](Transform& t, const Vec3& v) { t.SetPosition(v); });
}

// The end is relative to the parent, so a parent that moves during the tween carries the object
// along.
Tween MoveLocal(Transform& transform, const Vec3& end, float duration) {
    return PropertyTween(
        transform, end, duration, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, const Vec3& v) { t.SetLocalPosition(v); });
}

Tween Scale(Transform& transform, const Vec3& end, float duration) {
    return PropertyTween(
        transform, end, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, const Vec3& v) { t.SetLocalScale(v); });
}

Tween Scale(Transform& transform, float end, float duration) {
    // The end is an absolute scale, not a factor on the current one: 2 becomes (2, 2, 2), whatever
    // the scale was before.
    return Scale(transform, Vec3(end), duration);
}

Tween ScaleX(Transform& transform, float end, float duration) {
    return PropertyTween(
        transform, end, duration, [](Transform& t) { return t.localScale().x; },
        [](Transform& t, const float& x) {
            // The scale is read again at each step so that y and z keep what other code wrote
            // since the last one. With a scale of (1, 2, 3), an x of 5 gives (5, 2, 3).
            Vec3 s = t.localScale();
            s.x = x;
            t.SetLocalScale(s);
        });
}

// A quaternion holds an orientation, not a number of turns. An end 360 degrees away equals the
// start, so a full spin has to be built from several shorter tweens.
Tween Rotate(Transform& transform, const Quat& end, float duration) {
    return PropertyTween(
        transform, end, duration, [](Transform& t) { return t.rotation(); },
        [](Transform& t, const Quat& q) { t.SetRotation(q); });
}

Tween RotateLocal(Transform& transform, const Quat& end, float duration) {
    return PropertyTween(
        transform, end, duration, [](Transform& t) { return t.localRotation(); },
        [](Transform& t, const Quat& q) { t.SetLocalRotation(q); });
}

Tween AnchorPosition(RectTransform& rect, const Vec2& end, float duration) {
    return PropertyTween(
        rect, end, duration, [](RectTransform& r) { return r.anchoredPosition(); },
        [](RectTransform& r, const Vec2& v) { r.SetAnchoredPosition(v); });
}

Tween Fade(Graphic& graphic, float alpha, float duration) {
    return PropertyTween(
        graphic, alpha, duration, [](Graphic& g) { return g.alpha(); },
        [](Graphic& g, const float& a) { g.SetAlpha(a); });
}

// Animates the group's own alpha only. EffectiveGroupState multiplies it with the groups above:
// 0.5 here below a parent group at 0.5 comes out as 0.25.
Tween Fade(CanvasGroup& group, float alpha, float duration) {
    return PropertyTween(
        group, alpha, duration, [](CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, const float& a) { g.SetAlpha(a); });
}

Tween ColorTo(Graphic& graphic, const Color& end, float duration) {
    return PropertyTween(
        graphic, end, duration, [](Graphic& g) { return g.color(); },
        [](Graphic& g, const Color& c) { g.SetColor(c); });
}

Tween Fill(Image& image, float amount, float duration) {
    return PropertyTween(
        image, amount, duration, [](Image& i) { return i.fillAmount(); },
        [](Image& i, const float& f) { i.SetFillAmount(f); });
}

}  // namespace Eng::Tweens
