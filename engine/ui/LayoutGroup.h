// Base of the layout components that place the children of a UI rectangle.
#pragma once

#include "engine/core/Component.h"

namespace Eng {

// The canvas runs every enabled layout group of its tree once per layout pass, parents before
// children, so a child group arranges within the size its parent gave it. While a group is
// enabled it owns the positions (and, if it controls them, sizes) of its active children;
// switching it off leaves them where they are.
class LayoutGroup : public Component {
public:
    virtual void ApplyLayout() = 0;
};

}  // namespace Eng
