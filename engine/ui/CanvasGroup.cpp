// Combining the canvas groups above an object.
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace Eng {

GroupState EffectiveGroupState(const GameObject& object) {
    GroupState state;
    for (const GameObject* go = &object; go; go = go->parent()) {
        bool stop = false;
        for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            // A disabled group is skipped entirely, so its ignoreParentGroups has no effect
            // either.
            if (!g->enabled()) continue;
            state.alpha *= g->alpha();
            state.interactable = state.interactable && g->interactable();
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts();
            stop = stop || g->ignoreParentGroups();
        }
        // Checked only after all groups of this object are combined, so their order on it does not
        // matter; the groups of its ancestors are then left out.
        if (stop) break;
    }
    return state;
}

}  // namespace Eng
