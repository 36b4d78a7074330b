// Start sequence, seventh step: lifts the Initial block, so requested saves are written.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/saves/SaveContext.h"

namespace Vorn::Saves {

class TryUnblockSavesCommand : public Vorn::Core::Command {
public:
    explicit TryUnblockSavesCommand(Eng::Injector& injector);
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<ISaveContext> saveContext_;
};

}  // namespace Vorn::Saves
