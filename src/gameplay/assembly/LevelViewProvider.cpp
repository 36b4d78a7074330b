// Finding the level view.
#include "src/gameplay/assembly/LevelViewProvider.h"

#include "engine/core/GameObject.h"

namespace Halvren::Mobrush::Assembly {

// Replaces the cached view, with an empty reference when no area is placed. Level only returns
// this cache, so call this again after each area change.
void LevelViewProvider::FindLevelView() {
    LevelBased::AreaTemplate* area = levelParent_->AreaInstance();
    level_ = area ? Eng::Ref<MobrushLevel>(area->gameObject().GetComponentInChildren<MobrushLevel>(true))
                  : Eng::Ref<MobrushLevel>();
}

}  // namespace Halvren::Mobrush::Assembly
