// Places the active children of a rectangle side by side, left to right.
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

// Children keep their own sizes unless the group controls them. With childForceExpandWidth
// the free width is shared out as equal extra slot width (a controlled child fills its slot,
// another is placed in it by the alignment); without it the row of children is placed by the
// alignment. Vertically each child is placed in the padded height by the alignment (or fills
// it when the height is controlled and force-expanded). Inactive children are skipped.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void ApplyLayout() override;
};

}  // namespace Eng
