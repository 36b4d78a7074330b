// Clears the unit counts of a level that has ended.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/core/flow/Command.h"
#include "src/gameplay/characters/IUnitCountProvider.h"

namespace Halvren::Mobrush {

// On LevelEnded: both counts become 0 and nobody is told, so the crowd views and labels stay
// as they are until the next level is ready. Completes at once.
class CleanUpUnitCountCommand : public Vorn::Core::Command {
public:
    void Inject(Eng::Injector& injector) { unitCountProvider_ = injector.Resolve<Characters::IUnitCountProvider>(); }
    Eng::Task<> Execute() override;

private:
    std::shared_ptr<Characters::IUnitCountProvider> unitCountProvider_;
};

}  // namespace Halvren::Mobrush
