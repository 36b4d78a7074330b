// The row of gates of a level area, in the order choices fill them.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "src/gameplay/gates/GateView.h"

namespace Halvren::Mobrush::Gates {

// On the level area. The list is stored with the area; choices fill the first gate of it
// first.
class GateContainer : public Eng::Component {
public:
    std::vector<Eng::Ref<GateView>> GateViews;

    // Refills the list with every GateView among the container's descendants, inactive ones
    // too, in hierarchy order (what the editor runs after the gates were placed).
    void UpdateGatesList();
};

}  // namespace Halvren::Mobrush::Gates
