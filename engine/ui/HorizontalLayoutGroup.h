// Places the active children of a rectangle side by side, left to right.
#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Eng {

// A row: see HorizontalOrVerticalLayoutGroup for the rules.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void ApplyLayout() override { Arrange(0); }
};

}  // namespace Eng
