// Start sequence, sixth step: applies the chosen save to every saveable.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/saves/SaveHolder.h"
#include "src/saves/Saver.h"

namespace Vorn::Saves {

// Runs after the modules were prepared and the configuration was filled. A save that cannot
// be applied is logged; the command still completes, so the start sequence goes on.
class WaitAndApplySaveCommand : public Vorn::Core::Command {
public:
    explicit WaitAndApplySaveCommand(Eng::Injector& injector);
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<ISaver> saver_;
    std::shared_ptr<SaveHolder> saveHolder_;
};

}  // namespace Vorn::Saves
