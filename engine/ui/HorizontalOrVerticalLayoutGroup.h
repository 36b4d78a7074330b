// The shared rules of the row and column layouts: padding, spacing, alignment, and which child
// sizes the group controls.
#pragma once

#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextStyle.h"

namespace Eng {

struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Places the active children one after another along one axis: left to right for a row, top
// to bottom for a column. Children keep their own sizes unless the group controls them. Along
// the axis, with childForceExpand on that axis the free length is shared out as equal extra
// slot length (a controlled child fills its slot, another is placed in it by the alignment);
// without it the line of children is placed by the alignment. Across the axis each child is
// placed in the padded breadth by the alignment (or fills it when its size on that axis is
// controlled and force-expanded). Inactive children are skipped.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

protected:
    // axis 0: a row, axis 1: a column.
    void Arrange(int axis);
};

}  // namespace Eng
