// Side-by-side placement of a rectangle's children.
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Eng {

// Lays the active children that have a RectTransform in a row, in two passes. The first adds up
// widths and spacing to find the free width; the second walks a cursor x from slot to slot,
// resizing children where the control flags ask for it and placing each through its pivot.
void HorizontalLayoutGroup::ApplyLayout() {
    RectTransform& own = EnsureRectTransform(gameObject());
    std::vector<RectTransform*> children;
    for (const auto& child : gameObject().children())
        if (child->activeSelf())
            if (auto* rt = GetRectTransform(*child)) children.push_back(rt);
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    if (children.empty()) return;

    const Rect area = own.rect();
    const float left = area.x + padding.left;
    const float bottom = area.y + padding.bottom;
    const float availableW = area.width - padding.left - padding.right;
    const float availableH = area.height - padding.top - padding.bottom;
    const float n = static_cast<float>(children.size());
    const float hFactor = HorizontalFactor(childAlignment);
    const float vFactor = VerticalFactor(childAlignment);

    float total = spacing * (n - 1.0f);
    for (RectTransform* c : children) total += c->rect().width;
    const float free = availableW - total;
    // Two children of 100 with spacing 20 in 400 leave 180 free, so each slot grows by 90 to 190
    // and the slots start at 0 and 210. When the children overflow, free is negative and nothing
    // is shared out.
    const float extra = childForceExpandWidth && free > 0.0f ? free / n : 0.0f;
    float x = left + (childForceExpandWidth && free > 0.0f ? 0.0f : free * hFactor);

    for (RectTransform* c : children) {
        float width = c->rect().width;
        const float slot = width + extra;
        float inSlot = 0.0f;
        if (childControlWidth) {
            width = slot;
            c->SetSizeWithCurrentAnchors(0, width);
        } else {
            inSlot = (slot - width) * hFactor;
        }
        float height = c->rect().height;
        if (childControlHeight && childForceExpandHeight) {
            height = availableH;
            c->SetSizeWithCurrentAnchors(1, height);
        }
        const float y0 = bottom + (availableH - height) * vFactor;
        const Vec2 pivot = c->pivot();
        const Vec3 lp = c->localPosition();
        // The local position refers to the pivot, so the pivot's share of the size is added to the
        // lower left corner; z is kept.
        const Vec3 wanted{x + inSlot + pivot.x * width, y0 + pivot.y * height, lp.z};
        if (wanted != lp) c->SetLocalPosition(wanted);
        x += slot + spacing;
    }
}

}  // namespace Eng
