// Finds the level view of the placed level area.
#pragma once

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "src/gameplay/assembly/MobrushLevel.h"
#include "src/levels/TemplateLevelParent.h"

namespace Halvren::Mobrush::Assembly {

class ILevelViewProvider {
public:
    virtual ~ILevelViewProvider() = default;
    // Level becomes the MobrushLevel of the area instance the level parent holds now (none
    // without one). Throws Eng::DiError when the scene has no level parent.
    virtual void FindLevelView() = 0;
    // The level view found last; a dead reference before the first find or once its area
    // was destroyed.
    virtual Eng::Ref<MobrushLevel> Level() const = 0;
};

// One instance. The level parent is looked up on first use: it is a scene component that
// makes itself available when the game scene loads, after the container was built.
class LevelViewProvider final : public ILevelViewProvider {
public:
    explicit LevelViewProvider(Eng::Injector& injector)
        : levelParent_(injector.ResolveLazy<LevelBased::TemplateLevelParent>()) {}

    void FindLevelView() override;
    Eng::Ref<MobrushLevel> Level() const override { return level_; }

private:
    Eng::Lazy<LevelBased::TemplateLevelParent> levelParent_;
    Eng::Ref<MobrushLevel> level_;
};

}  // namespace Halvren::Mobrush::Assembly
