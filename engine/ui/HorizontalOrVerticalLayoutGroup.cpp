// Placing a rectangle's children along one axis.
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Eng {

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    RectTransform& own = EnsureRectTransform(gameObject());
    std::vector<RectTransform*> children;
    for (const auto& child : gameObject().children())
        if (child->activeSelf())
            if (auto* rt = GetRectTransform(*child)) children.push_back(rt);
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    if (children.empty()) return;

    const bool column = axis == 1;
    const int cross = 1 - axis;
    const Rect area = own.rect();
    // Lengths along the axis and breadths across it, inside the padding.
    const float available[2] = {area.width - padding.left - padding.right,
                                area.height - padding.top - padding.bottom};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    // Where the alignment puts free space: a row fills from the left, a column from the top.
    const float alongFactor = column ? 1.0f - VerticalFactor(childAlignment) : HorizontalFactor(childAlignment);
    const float crossFactor = column ? HorizontalFactor(childAlignment) : VerticalFactor(childAlignment);
    const auto sizeOf = [](const RectTransform* c, int a) { return a == 0 ? c->rect().width : c->rect().height; };

    const float n = static_cast<float>(children.size());
    float total = spacing * (n - 1.0f);
    for (RectTransform* c : children) total += sizeOf(c, axis);
    const float free = available[axis] - total;
    const bool share = expand[axis] && free > 0.0f;
    const float extra = share ? free / n : 0.0f;
    // Distance from the leading edge (left of a row, top of a column) to the next slot.
    float offset = share ? 0.0f : free * alongFactor;

    for (RectTransform* c : children) {
        float length = sizeOf(c, axis);
        const float slot = length + extra;
        float inSlot = 0.0f;
        if (control[axis]) {
            length = slot;
            c->SetSizeWithCurrentAnchors(axis, length);
        } else {
            inSlot = (slot - length) * alongFactor;
        }
        float breadth = sizeOf(c, cross);
        if (control[cross] && expand[cross]) {
            breadth = available[cross];
            c->SetSizeWithCurrentAnchors(cross, breadth);
        }
        const float width = column ? breadth : length;
        const float height = column ? length : breadth;
        float x0, y0;  // the lower left corner of the child in the group's rectangle
        if (column) {
            x0 = area.x + padding.left + (available[0] - width) * crossFactor;
            y0 = area.y + area.height - padding.top - offset - inSlot - height;
        } else {
            x0 = area.x + padding.left + offset + inSlot;
            y0 = area.y + padding.bottom + (available[1] - height) * crossFactor;
        }
        const Vec2 pivot = c->pivot();
        const Vec3 lp = c->localPosition();
        const Vec3 wanted{x0 + pivot.x * width, y0 + pivot.y * height, lp.z};
        if (wanted != lp) c->SetLocalPosition(wanted);
        offset += slot + spacing;
    }
}

}  // namespace Eng
