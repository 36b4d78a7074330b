// The start sequence's step that prepares every module's start step in module order.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/app/ContextInstallersHolder.h"
#include "src/core/flow/Command.h"

namespace Vorn::Core {

// Gives each initializer its collaborators, then calls Prepare, one after the other. The first
// failure logs the red start-up error and fails the command (so the start sequence stops);
// the remaining initializers are not prepared. All of it happens inside Execute.
class StartModulesCommand : public Command {
public:
    void Inject(Eng::Injector& injector);
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<ContextInstallersHolder> holder_;
    // Guarded by `containerAlive_`; the container outlives every flow run it starts.
    Eng::Container* container_ = nullptr;
    std::weak_ptr<const bool> containerAlive_;
};

}  // namespace Vorn::Core
