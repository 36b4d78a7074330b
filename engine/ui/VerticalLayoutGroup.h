// Places the active children of a rectangle one below the other, top to bottom.
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Eng {

// A column: see HorizontalOrVerticalLayoutGroup for the rules. The first child is at the top
// (the last one with reverseArrangement).
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void ApplyLayout() override { Arrange(1); }
};

}  // namespace Eng
