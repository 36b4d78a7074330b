// Merges the save requests of a frame into at most one save at the end of it.
#pragma once

#include <atomic>
#include <memory>

#include "engine/di/Lifecycle.h"
#include "src/saves/SaveContext.h"
#include "src/saves/Saver.h"

namespace Eng {
class Injector;
}

namespace Vorn::Saves {

class ISaveWorker;

class ISaveScheduler {
public:
    virtual ~ISaveScheduler() = default;
    // Asks for a save at the end of this frame; nothing happens at once. Thread-safe.
    virtual void ScheduleSave() = 0;
};

// A late tickable: after every frame's updates, a requested save is made with the state of
// that moment, unless saving is blocked, in which case the request is dropped with a warning
// naming the blockers. A failure to build the save is logged here; writing it is the save
// worker's.
class SaveScheduler : public ISaveScheduler, public Eng::ILateTickable {
public:
    explicit SaveScheduler(Eng::Injector& injector);
    SaveScheduler(std::shared_ptr<ISaveContext> context, std::shared_ptr<ISaveWorker> worker,
                  std::shared_ptr<ISaver> saver);

    void ScheduleSave() override;
    void LateTick() override;

private:
    void PerformSave();

    std::shared_ptr<ISaveContext> context_;
    std::shared_ptr<ISaveWorker> worker_;
    std::shared_ptr<ISaver> saver_;
    std::atomic<bool> frameSaveRequested_{false};
};

}  // namespace Vorn::Saves
