// The base of a service that owns one save record.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "src/saves/ISaveable.h"
#include "src/saves/SaveClock.h"
#include "src/saves/SaveScheduler.h"
#include "src/saves/SaveablesRegistry.h"

namespace Vorn::Saves {

// Derive with the record class T, bind the service under its interfaces (so that the
// container initializes it: that registers it with the saveables registry), implement
// Serialize and Deserialize, and call ScheduleSave() whenever the saved state changed.
// The registry holds the service weakly, so it may be destroyed before the registry.
template <class T>
class SaveableComponent : public ISaveableOf<T>, public Eng::IInitializable {
public:
    explicit SaveableComponent(Eng::Injector& injector)
        : SaveableComponent(injector.Resolve<ISaveScheduler>(), injector.Resolve<ISaveablesRegistry>()) {}
    SaveableComponent(std::shared_ptr<ISaveScheduler> scheduler, std::shared_ptr<ISaveablesRegistry> registry)
        : saveScheduler_(std::move(scheduler)), saveablesRegistry_(std::move(registry)) {}

    // Registers with the saveables registry.
    void Initialize() override {
        // NOTE: the registry gets a pointer that shares ownership with `alive_` only: it
        // expires with this object and never keeps it alive.
        saveablesRegistry_->Register(std::shared_ptr<ISaveable>(alive_, static_cast<ISaveable*>(this)));
    }
    void PrepareInitial() override { this->Deserialize(*PrepareInitialSave(), UtcNow()); }
    // The saver does not order by it.
    virtual int LoadPriority() const { return 100; }
    virtual std::shared_ptr<T> PrepareInitialSave() { return std::make_shared<T>(); }
    void OnPostLoad(SaveTimeSpan, Eng::UtcTime) override {}

protected:
    void ScheduleSave() { saveScheduler_->ScheduleSave(); }
    ISaveScheduler& saveScheduler() { return *saveScheduler_; }

private:
    std::shared_ptr<ISaveScheduler> saveScheduler_;
    std::shared_ptr<ISaveablesRegistry> saveablesRegistry_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Vorn::Saves
