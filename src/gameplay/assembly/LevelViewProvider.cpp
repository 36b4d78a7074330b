// Finding the level view.
#include "src/gameplay/assembly/LevelViewProvider.h"

#include "engine/core/GameObject.h"

namespace Halvren::Mobrush::Assembly {

void LevelViewProvider::FindLevelView() {
    Eng::GameObject* area = areas_->AreaInstance();
    level_ = area ? Eng::Ref<MobrushLevel>(area->GetComponentInChildren<MobrushLevel>(true)) : Eng::Ref<MobrushLevel>();
}

}  // namespace Halvren::Mobrush::Assembly
