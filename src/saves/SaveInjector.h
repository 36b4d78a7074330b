// Routes records between saves and saveables through one injector per record class.
#pragma once

#include <memory>
#include <vector>

#include "src/saves/SaveComponentAttribute.h"
#include "src/saves/SaveComponentInjector.h"

namespace Vorn::Saves {

class ISaveInjector {
public:
    virtual ~ISaveInjector() = default;
    // False when the record could not be taken over (logged). With no record of the
    // saveable's class in `saves`, the saveable gets PrepareInitial and the answer is true.
    virtual bool TryInjectSaves(const SaveComponents& saves, ISaveable& persistent,
                                Eng::UtcTime lastSaveTime) = 0;
    // The saveable's new record; throws when no injector serves it or it returned none.
    virtual std::shared_ptr<ISaveComponent> GetSave(ISaveable& persistent) = 0;
};

// Main thread.
class SaveInjector : public ISaveInjector {
public:
    explicit SaveInjector(const SaveComponentTable& table = SaveComponentTable::Global()) : table_(table) {}

    // One injector per declared record class, in declaration order (a class declared twice
    // logs an error and keeps its first injector), then one info line listing them.
    void AutoRegisterSaves();
    bool TryInjectSaves(const SaveComponents& saves, ISaveable& persistent, Eng::UtcTime lastSaveTime) override;
    std::shared_ptr<ISaveComponent> GetSave(ISaveable& persistent) override;

    std::size_t injectorCount() const { return injectors_.size(); }

private:
    SaveComponentInjectorBase& InjectorFor(ISaveable& persistent) const;

    const SaveComponentTable& table_;
    std::vector<std::unique_ptr<SaveComponentInjectorBase>> injectors_;
};

}  // namespace Vorn::Saves
