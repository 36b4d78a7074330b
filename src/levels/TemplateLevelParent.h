// The game scene's place of the current level's area.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "src/levels/AreaTemplate.h"
#include "src/levels/Level.h"
#include "src/levels/LevelState.h"

namespace Halvren::LevelBased {

// A scene component: injected when the scene loads, it makes itself available to others as
// TemplateLevelParent for as long as it lives (the level flow's LoadLevelCommand and the
// gameplay's level view find it there).
// SetLevel keeps the placed area when it is the level's area, has not been played on (no
// Started state since it was placed) and `forceRecreateLevel` is off; otherwise it destroys
// the placed area (at the end of the frame: until then both exist) and instantiates the
// level's area template under itself, injected. Main thread.
class TemplateLevelParent : public Eng::Component, public Eng::IInjectable {
public:
    // Settings: always place a new area.
    bool forceRecreateLevel = false;

    void Inject(Eng::Injector& injector) override;
    void Start() override;
    void OnDestroy() override;

    // Throws what the instantiation throws; the old area is gone then and AreaInstance is
    // none.
    void SetLevel(const Level& level);

    // The placed area's AreaTemplate, or none.
    AreaTemplate* AreaInstance() const { return areaInstance_.Get(); }
    bool IsAreaInstanceUsed() const { return isAreaInstanceUsed_; }

private:
    std::shared_ptr<ILevelStateProvider> stateProvider_;
    Eng::BindingHandle binding_;
    LevelStateChangedEvent::Id stateListener_ = 0;
    bool listening_ = false;
    Eng::Ref<AreaTemplate> areaInstance_;
    bool isAreaInstanceUsed_ = false;
};

}  // namespace Halvren::LevelBased
