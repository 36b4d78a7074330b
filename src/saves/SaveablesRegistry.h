// The saveables the saver builds saves from and hands loaded records to.
#pragma once

#include <memory>
#include <vector>

#include "src/saves/ISaveable.h"

namespace Vorn::Saves {

class ISaveablesRegistry {
public:
    virtual ~ISaveablesRegistry() = default;
    // The registered saveables that are still alive, in registration order.
    virtual std::vector<std::shared_ptr<ISaveable>> Saveables() const = 0;
    // Appends; no duplicate check.
    virtual void Register(const std::shared_ptr<ISaveable>& saveable) = 0;
};

// Holds the saveables weakly: they are services that hold the registry in turn.
// Main thread.
class SaveablesRegistry : public ISaveablesRegistry {
public:
    std::vector<std::shared_ptr<ISaveable>> Saveables() const override;
    void Register(const std::shared_ptr<ISaveable>& saveable) override;

private:
    std::vector<std::weak_ptr<ISaveable>> saveables_;
};

}  // namespace Vorn::Saves
