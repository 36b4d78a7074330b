// The units of a crowd, made and given their character.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/gameplay/characters/IUnitFactory.h"
#include "src/gameplay/characters/IUnitProvider.h"
#include "src/levels/ILevelProvider.h"

namespace Halvren::Mobrush::Characters {

// One instance.
class UnitProvider final : public IUnitProvider {
public:
    explicit UnitProvider(Eng::Injector& injector);

    // Throws std::logic_error without a current level.
    std::vector<Eng::Ref<Unit>> GetFromConfigAmount(Eng::Transform& parent, const CharacterPtr& character) override;
    // Nothing for an amount of 0 or less.
    std::vector<Eng::Ref<Unit>> GetUnits(Eng::Transform& parent, std::int32_t amount,
                                         const CharacterPtr& character) override;

private:
    std::shared_ptr<LevelBased::ILevelProvider> levelProvider_;
    std::shared_ptr<IUnitFactory> unitFactory_;
};

}  // namespace Halvren::Mobrush::Characters
