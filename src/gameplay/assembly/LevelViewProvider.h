// Finds the level view of the placed level area.
#pragma once

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "src/gameplay/assembly/ILevelAreaSource.h"
#include "src/gameplay/assembly/MobrushLevel.h"

namespace Halvren::Mobrush::Assembly {

class ILevelViewProvider {
public:
    virtual ~ILevelViewProvider() = default;
    // Level becomes the MobrushLevel of the area instance placed now (none without one).
    virtual void FindLevelView() = 0;
    // The level view found last; a dead reference before the first find or once its area
    // was destroyed.
    virtual Eng::Ref<MobrushLevel> Level() const = 0;
};

// One instance. The area source is looked up on first use (the level parent is a scene
// component, made after the container).
class LevelViewProvider final : public ILevelViewProvider {
public:
    explicit LevelViewProvider(Eng::Injector& injector) : areas_(injector.ResolveLazy<ILevelAreaSource>()) {}

    void FindLevelView() override;
    Eng::Ref<MobrushLevel> Level() const override { return level_; }

private:
    Eng::Lazy<ILevelAreaSource> areas_;
    Eng::Ref<MobrushLevel> level_;
};

}  // namespace Halvren::Mobrush::Assembly
