// The first step of the ProcessFail flow: the offer to revive a failed level.
#pragma once

#include <memory>
#include <optional>

#include "engine/async/TaskCompletionSource.h"
#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/levels/ILevelProvider.h"
#include "src/levels/ITimeCounter.h"
#include "src/ui/UiBuilder.h"

namespace Halvren::LevelBased {

// On a tutorial level it completes at once, so LevelFailing follows. Otherwise it opens the
// revive window on the Local UI root and waits: a refusal completes it (LevelFailing follows);
// a revive resumes the gameplay time counter and cancels the command, so the run ends there
// and play goes on.
// NOTE: the cancel comes from the window's callback after Execute returned its pending task:
// the CommandCanceled error goes to the window (whose ad coroutine then fails and is logged
// by the handler of uncaught errors) and this command's task never completes, so the run
// goes no further; the waiting run stays suspended for the rest of the program. The window's
// callbacks hold the command weakly: a window that outlives it calls back into nothing.
class ReviveCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector);
    Eng::Task<> Execute() override;

private:
    void OnReject();
    void OnSuccess();

    std::shared_ptr<ILevelProvider> levelProvider_;
    std::shared_ptr<Vorn::Ui::UiBuilder> uiBuilder_;
    std::shared_ptr<ITimeCounterController> timeCounters_;
    std::optional<Eng::TaskCompletionSource<>> tcs_;
};

}  // namespace Halvren::LevelBased
