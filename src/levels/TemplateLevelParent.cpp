// Placing the current level's area in the game scene.
#include "src/levels/TemplateLevelParent.h"

#include "engine/core/Engine.h"
#include "engine/core/Template.h"

namespace Halvren::LevelBased {

// Keeps one area instance under this component and decides on each SetLevel whether it can serve
// again. Inject has to run before Start, which uses the state provider resolved here. The listener
// added in Start marks the area as used once play begins, and placing a new area clears that mark.
void TemplateLevelParent::Inject(Eng::Injector& injector) {
    stateProvider_ = injector.Resolve<ILevelStateProvider>();
    binding_ = injector.container().BindComponent<TemplateLevelParent>(*this);
}

void TemplateLevelParent::Start() {
    // NOTE: removed in OnDestroy, so the listener never reaches a dead component.
    stateListener_ = stateProvider_->LevelStateChanged().Add([this](LevelState, LevelState to) {
        if (to == LevelState::Started) isAreaInstanceUsed_ = true;
    });
    listening_ = true;
}

void TemplateLevelParent::OnDestroy() {
    // The flag covers a component destroyed before Start ran, when there is no listener to remove.
    if (listening_) stateProvider_->LevelStateChanged().Remove(stateListener_);
    listening_ = false;
    binding_.Reset();
}

void TemplateLevelParent::SetLevel(const Level& level) {
    const Eng::Template& area = level.AreaTemplate();
    const AreaTemplate* wanted = area.Prototype().GetComponent<AreaTemplate>();
    AreaTemplate* current = areaInstance_.Get();
    // With nothing placed yet `current` is null, so the first call goes on to instantiate.
    if (current && wanted && current->AreaId() == wanted->AreaId() && !forceRecreateLevel && !isAreaInstanceUsed_) {
        return;
    }
    if (current) Eng::Destroy(current->gameObject());
    areaInstance_.Reset();
    isAreaInstanceUsed_ = false;
    Eng::GameObject& made = Eng::Instantiate(area, &transform());
    areaInstance_ = made.GetComponent<AreaTemplate>();
}

}  // namespace Halvren::LevelBased
