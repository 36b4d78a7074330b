// Builds whole saves from the saveables and hands a loaded save back to them.
#pragma once

#include <memory>

#include "src/saves/SaveData.h"
#include "src/saves/SaveInjector.h"
#include "src/saves/SaveablesRegistry.h"

namespace Eng {
class Injector;
}

namespace Vorn::Saves {

class ISaver {
public:
    virtual ~ISaver() = default;
    // Throws "Could not insert into ..." when a record could not be taken over; the
    // saveables after that one receive nothing.
    virtual void LoadFromSave(const SaveData& saveData) = 0;
    // A LocalSaveData of now, the current version and every saveable's new record.
    virtual SaveData CreateSave() = 0;
};

// Main thread.
class Saver : public ISaver {
public:
    explicit Saver(Eng::Injector& injector);
    Saver(std::shared_ptr<ISaveablesRegistry> registry, std::shared_ptr<ISaveInjector> injector);

    void LoadFromSave(const SaveData& saveData) override;
    SaveData CreateSave() override;

private:
    std::shared_ptr<ISaveablesRegistry> registry_;
    std::shared_ptr<ISaveInjector> injector_;
};

}  // namespace Vorn::Saves
