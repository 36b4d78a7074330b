// Listing the gates of an area.
#include "src/gameplay/gates/GateContainer.h"

#include "engine/core/GameObject.h"

namespace Halvren::Mobrush::Gates {

void GateContainer::UpdateGatesList() {
    GateViews.clear();
    for (const auto& child : gameObject().children())
        for (GateView* view : child->GetComponentsInChildren<GateView>(true)) GateViews.emplace_back(view);
}

}  // namespace Halvren::Mobrush::Gates
