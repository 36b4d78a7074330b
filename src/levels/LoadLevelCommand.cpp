// Places a level's area and announces, after the loading delay, that it is ready.
#include "src/levels/LoadLevelCommand.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "src/core/tools/AsyncTools.h"
#include "src/levels/LevelSignals.h"

namespace Halvren::LevelBased {

void LoadLevelCommand::Inject(Eng::Injector& injector) {
    level_ = injector.Resolve<Level>();
    parent_ = injector.Resolve<TemplateLevelParent>();
    configs_ = injector.Resolve<LevelBasedConfigs>();
    bus_ = injector.Resolve<Eng::SignalBus>();
}

Eng::Task<> LoadLevelCommand::Execute() {
    if (!level_) throw std::invalid_argument("PrepareLevel was fired without a level");
    Eng::Log::Info("<color=green>Loading level " + std::to_string(level_->LevelNumber()) +
                   " with id: " + level_->Config().LevelId + ", area: " + level_->Config().AreaId + " </color>");
    parent_->SetLevel(*level_);
    // NOTE: the command (and so its members) lives until its flow's run ends, past this wait.
    co_await Vorn::Core::AsyncTools::GetAwaiter(configs_->LevelSettings().LevelLoadingDelay);
    bus_->Fire(LevelReadyToStart{level_});
}

}  // namespace Halvren::LevelBased
