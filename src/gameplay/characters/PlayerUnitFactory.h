// Units from the "PlayerUnit" template, for both crowds.
#pragma once

#include <memory>

#include "engine/di/Container.h"
#include "src/gameplay/characters/IUnitFactory.h"
#include "src/gameplay/characters/TemplateSettings.h"

namespace Halvren::Mobrush::Characters {

// One instance. Throws std::runtime_error when the template is missing or has no Unit.
class PlayerUnitFactory final : public IUnitFactory {
public:
    explicit PlayerUnitFactory(Eng::Injector& injector);

    Eng::Ref<Unit> CreateUnit(Eng::Transform& parent) override;
    std::vector<Eng::Ref<Unit>> CreateUnits(std::int32_t amount, Eng::Transform& parent) override;

private:
    std::shared_ptr<TemplateSettings> templates_;
    // The container outlives its services.
    Eng::Container& container_;
};

}  // namespace Halvren::Mobrush::Characters
