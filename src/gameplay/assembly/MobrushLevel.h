// The level view on every level area: the two crowd placeholders, the gates and the crowds.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "src/gameplay/characters/CharacterView.h"
#include "src/gameplay/characters/ICharacterFactory.h"
#include "src/gameplay/characters/IUnitFactory.h"
#include "src/gameplay/characters/IUnitProvider.h"
#include "src/gameplay/gates/GateContainer.h"
#include "src/levels/ILevelProvider.h"

namespace Halvren::Mobrush::Assembly {

// On the root of every level area template. Prepare (run when the level is ready to start)
// spawns both crowds of the current level: InitialUnits units scattered around each
// placeholder, then each crowd's view around its units.
class MobrushLevel : public Eng::Component, public Eng::IInjectable {
public:
    // Set in the template.
    Eng::Ref<Gates::GateContainer> GateContainer;
    Eng::Ref<Eng::Transform> playerPlaceholder;
    Eng::Ref<Eng::Transform> botPlaceholder;

    void Inject(Eng::Injector& injector) override;

    void Prepare();
    // Throws std::logic_error without a current level or a placeholder.
    void PrepareCharacters();

    // Set when prepared.
    const Eng::Ref<Characters::CharacterView>& Player() const { return player_; }
    const Eng::Ref<Characters::CharacterView>& Bot() const { return bot_; }
    // The player's view, then the bot's.
    const std::vector<Eng::Ref<Characters::CharacterView>>& Characters() const { return characters_; }

private:
    std::shared_ptr<LevelBased::ILevelProvider> levelProvider_;
    std::shared_ptr<Characters::IUnitFactory> unitFactory_;  // held, not read
    std::shared_ptr<Characters::ICharacterFactory> playerFactory_;
    std::shared_ptr<Characters::ICharacterFactory> botFactory_;
    std::shared_ptr<Characters::IUnitProvider> unitProvider_;
    Eng::Ref<Characters::CharacterView> player_;
    Eng::Ref<Characters::CharacterView> bot_;
    std::vector<Eng::Ref<Characters::CharacterView>> characters_;
};

}  // namespace Halvren::Mobrush::Assembly
