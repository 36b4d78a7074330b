// One save per frame at most, and only while saving is not blocked.
#include "src/saves/SaveScheduler.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/di/Container.h"
#include "src/saves/SaveWorker.h"

namespace Vorn::Saves {

SaveScheduler::SaveScheduler(Eng::Injector& injector)
    : SaveScheduler(injector.Resolve<ISaveContext>(), injector.Resolve<ISaveWorker>(),
                    injector.Resolve<ISaver>()) {}

SaveScheduler::SaveScheduler(std::shared_ptr<ISaveContext> context, std::shared_ptr<ISaveWorker> worker,
                             std::shared_ptr<ISaver> saver)
    : context_(std::move(context)), worker_(std::move(worker)), saver_(std::move(saver)) {}

void SaveScheduler::ScheduleSave() { frameSaveRequested_.store(true, std::memory_order_release); }

void SaveScheduler::LateTick() {
    if (frameSaveRequested_.exchange(false, std::memory_order_acq_rel)) PerformSave();
}

void SaveScheduler::PerformSave() {
    if (context_->IsBlocked()) {
        std::string blockers;
        for (auto blocker : context_->SaveBlockers()) {
            if (!blockers.empty()) blockers += ",";
            blockers += ToString(blocker);
        }
        Eng::Log::Warning("Save was not performed - " + blockers);
        return;
    }
    try {
        // The write completes later; a failure of it reaches the handler of uncaught errors.
        worker_->Write(saver_->CreateSave());
    } catch (const std::exception& error) {
        Eng::Log::Exception(error);
    }
}

}  // namespace Vorn::Saves
