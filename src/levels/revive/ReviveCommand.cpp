// The offer to revive a failed level.
#include "src/levels/revive/ReviveCommand.h"

#include "src/levels/revive/ReviveWindow.h"

namespace Halvren::LevelBased {

// Keeps its flow step waiting on a completion source that the revive window's callbacks act on.
// Execute creates the source and passes the window two callbacks; OnReject sets the result, which
// lets Execute finish, while OnSuccess leaves it unset and cancels.
void ReviveCommand::Inject(Eng::Injector& injector) {
    levelProvider_ = injector.Resolve<ILevelProvider>();
    uiBuilder_ = injector.Resolve<Vorn::Ui::UiBuilder>();
    timeCounters_ = injector.Resolve<ITimeCounterController>();
}

Eng::Task<> ReviveCommand::Execute() {
    const std::shared_ptr<const Level> level = levelProvider_->CurrentLevel();
    if (level != nullptr && level->Config().IsTutorial) co_return;

    tcs_.emplace();
    // Source and task exist before the window does, so an early refusal is not lost.
    Eng::Task<> pending = tcs_->GetTask();
    // shared_from_this needs the command to be owned by a shared_ptr.
    const std::weak_ptr<ReviveCommand> self = std::static_pointer_cast<ReviveCommand>(shared_from_this());
    auto options = std::make_shared<ReviveWindowOptions>();
    options->OnReject = [self] {
        if (auto command = self.lock()) command->OnReject();
    };
    options->OnSuccess = [self] {
        if (auto command = self.lock()) command->OnSuccess();
    };
    uiBuilder_->CreateWindowWithOptions<ReviveWindow>(options, Vorn::Ui::UiRootType::Local);
    co_await pending;
}

void ReviveCommand::OnReject() {
    if (tcs_) tcs_->TrySetResult();
}

void ReviveCommand::OnSuccess() {
    timeCounters_->GamePlayTimeCounter().Resume();
    Cancel();
}

}  // namespace Halvren::LevelBased
