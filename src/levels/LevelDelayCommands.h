// The waits before the level-completed and level-failed windows open.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/core/tools/AsyncTools.h"
#include "src/levels/LevelBasedConfigs.h"

namespace Halvren::LevelBased {

// Waits the level settings' `Delay` in seconds of real time (the game's time scale does not
// count); 0 or less waits until the next frame. Resumes on the main thread.
template <float LevelSettings::*Delay>
class WaitLevelDelayCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector) { configs_ = injector.Resolve<LevelBasedConfigs>(); }

    Eng::Task<> Execute() override {
        co_await Vorn::Core::AsyncTools::GetAwaiter(configs_->LevelSettings().*Delay);
    }

private:
    std::shared_ptr<LevelBasedConfigs> configs_;
};

// Before the level-completed window: LevelCompleteDelay.
class WaitAfterLevelCompletingCommand : public WaitLevelDelayCommand<&LevelSettings::LevelCompleteDelay> {};
// Before the level-failed window: LevelFailDelay.
class WaitBeforeLevelFailedCommand : public WaitLevelDelayCommand<&LevelSettings::LevelFailDelay> {};

}  // namespace Halvren::LevelBased
