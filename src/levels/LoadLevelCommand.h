// Places a level's area and announces, after the loading delay, that it is ready.
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "src/core/flow/Command.h"
#include "src/levels/Level.h"
#include "src/levels/LevelBasedConfigs.h"
#include "src/levels/TemplateLevelParent.h"

namespace Halvren::LevelBased {

// Run by PrepareLevel, whose `level` it receives. Logs "<color=green>Loading level <n> with
// id: <id>, area: <area> </color>", hands the level to the scene's TemplateLevelParent,
// waits LevelLoadingDelay real seconds (0 or less: the next frame) and fires
// LevelReadyToStart with the same level.
class LoadLevelCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector);
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<const Level> level_;
    Eng::Ref<TemplateLevelParent> parent_;
    std::shared_ptr<LevelBasedConfigs> configs_;
    std::shared_ptr<Eng::SignalBus> bus_;
};

}  // namespace Halvren::LevelBased
