// Spawning the crowds of a ready level.
#include "src/gameplay/mobrush/PrepareLevelViewCommand.h"

#include <stdexcept>

namespace Halvren::Mobrush {

Eng::Task<> PrepareLevelViewCommand::Execute() {
    // The lookup has to come first: Level() is read right after it and must refer to the area
    // placed now, not to an earlier one.
    levelViewProvider_->FindLevelView();
    Assembly::MobrushLevel* level = levelViewProvider_->Level().Get();
    if (!level) throw std::logic_error("The placed level area has no level view to spawn the crowds on");
    level->PrepareCharacters();
    return Eng::CompletedTask();
}

}  // namespace Halvren::Mobrush
