// Putting a level's crowds on its area.
#include "src/gameplay/assembly/MobrushLevel.h"

#include <stdexcept>

namespace Halvren::Mobrush::Assembly {

// Spawns the two crowds of the current level at the area's placeholders. The factories are
// resolved by CharacterType, one for each side, and PrepareCharacters gets the units from the unit
// provider before it passes them to the matching factory. Injection must therefore come before
// Prepare.
void MobrushLevel::Inject(Eng::Injector& injector) {
    levelProvider_ = injector.Resolve<LevelBased::ILevelProvider>();
    unitFactory_ = injector.TryResolve<Characters::IUnitFactory>();
    playerFactory_ = injector.Resolve<Characters::ICharacterFactory>(CharacterType::Player);
    botFactory_ = injector.Resolve<Characters::ICharacterFactory>(CharacterType::Bot);
    unitProvider_ = injector.Resolve<Characters::IUnitProvider>();
}

void MobrushLevel::Prepare() { PrepareCharacters(); }

void MobrushLevel::PrepareCharacters() {
    const auto level = levelProvider_->CurrentLevel();
    if (!level) throw std::logic_error("There is no current level to spawn the crowds of");
    auto* playerAt = playerPlaceholder.Get();
    auto* botAt = botPlaceholder.Get();
    // Both placeholders are checked before anything is spawned, so a missing one does not leave a
    // single crowd behind.
    if (!playerAt || !botAt) throw std::logic_error("The level area '" + gameObject().name() + "' lacks a crowd placeholder");
    auto playerUnits = unitProvider_->GetFromConfigAmount(*playerAt, level->Player());
    auto botUnits = unitProvider_->GetFromConfigAmount(*botAt, level->Bot());
    // The units are moved into the factory call, so playerUnits must not be used after this line.
    player_ = playerFactory_->Spawn(level->Player(), std::move(playerUnits), *playerAt);
    bot_ = botFactory_->Spawn(level->Bot(), std::move(botUnits), *botAt);
    // Assigned as a whole, so preparing again leaves two entries and not four.
    characters_ = {player_, bot_};
}

}  // namespace Halvren::Mobrush::Assembly
